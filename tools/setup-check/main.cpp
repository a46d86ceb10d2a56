// setup-check: reads a setup script with the wizard's own reading rules and reports what the
// wizard will do with it and every line that it will not read.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "Check.h"
#include "platform/Platform.h"
#include "script/ScriptLimits.h"
#include "text/AnsiText.h"
#ifdef _WIN32
#include "platform/win32/Win32Console.h"
#include "platform/win32/Win32Machine.h"
#else
#include "platform/sim/SimMachine.h"
#endif

namespace {

// Parses the command line, sets up the machine that the folder placeholders are expanded for, and
// hands the script to check::CheckScript, whose result becomes the exit code. The arguments are
// read completely before any is acted on; then help, a wrong call and the real check follow in
// that order. Help goes to standard output with code 0, while a wrong call prints the same usage
// to standard error with code 2. An exception during the check also ends in code 2.
const char* const UsageDe =
    "Aufruf: setup-check [Optionen] SETUP.INI\n"
    "\n"
    "Liest ein Installationsscript mit den Leseregeln des Assistenten (Setup.exe) und die\n"
    "Dateien des Produkts daneben. Meldet, was der Assistent tun wird, und jede Zeile, die er\n"
    "nie liest, mit dem Grund.\n"
    "\n"
    "Optionen:\n"
    "  --lang=de|en      Sprache der Meldungen (Vorgabe: de)\n"
    "  --format=text|json  Ausgabe als Text (Vorgabe) oder JSON für Build-Pipelines\n"
    "  -h, --help        diese Hilfe\n"
    "\n"
    "Ordner wie @@PRGDIR@@ werden unter Windows wie auf diesem Rechner ersetzt, unter Linux wie\n"
    "auf einem typischen (deutschen) Windows.\n"
    "\n"
    "Rückgabewert: 0 alles wird gelesen, 1 etwas wird nicht gelesen oder geht schief,\n"
    "2 das Script kann nicht gelesen werden: keine gewöhnliche Datei (ein Ordner, eine FIFO,\n"
    "ein Gerät), größer als die %u MiB, die der Assistent liest, oder falscher Aufruf.\n";

// Both usage texts are printf formats that share one call: each must hold exactly one %u, and any
// other percent sign would have to be doubled.
const char* const UsageEn =
    "usage: setup-check [options] SETUP.INI\n"
    "\n"
    "Reads a setup script with the reading rules of the wizard (Setup.exe), and the product's\n"
    "files beside it. Reports what the wizard will do and every line it will never read, with\n"
    "the reason.\n"
    "\n"
    "options:\n"
    "  --lang=de|en        language of the messages (default: de)\n"
    "  --format=text|json  text (default) or JSON for build pipelines\n"
    "  -h, --help          this help\n"
    "\n"
    "Folders such as @@PRGDIR@@ are expanded as on this machine on Windows, and as on a typical\n"
    "(German) Windows on Linux.\n"
    "\n"
    "exit code: 0 everything will be read, 1 something will not be read or will go wrong,\n"
    "2 the script cannot be read: not a regular file (a folder, a FIFO, a device), larger\n"
    "than the %u MiB the wizard reads, or a wrong call.\n";

// The usage names the wizard's limit of a script.
void PrintUsage(std::FILE* out, bool english) {
    // Shifting by 20 bits turns bytes into whole MiB: 16777216 bytes would print as 16. The cast
    // makes the argument fit %u.
    std::fprintf(out, english ? UsageEn : UsageDe, static_cast<unsigned>(MaxScriptBytes >> 20));
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Done before anything is printed, because the German usage text has umlauts in UTF-8.
    platform::win32::UseUtf8Console();
#endif
    bool english = false, json = false, help = false;
    std::string script, wrong;
    // Later options override earlier ones, and --lang still counts after --help because nothing is
    // printed inside the loop.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" is too short to count as an option and is taken as the script's name. A
        // second plain argument is wrong, and of several wrong ones only the last is named.
        if (arg == "-h" || arg == "--help")
            help = true;
        else if (arg == "--lang=en")
            english = true;
        else if (arg == "--lang=de")
            english = false;
        else if (arg == "--format=json")
            json = true;
        else if (arg == "--format=text")
            json = false;
        else if (arg.size() > 1 && arg[0] == '-')
            wrong = arg;
        else if (script.empty())
            script = arg;
        else
            wrong = arg;
    }
    // Tested before the wrong arguments, so --help succeeds even beside an unknown option.
    if (help) {
        PrintUsage(stdout, english);
        return 0;
    }
    // A call without a script prints only the usage; an unknown argument is named above it.
    if (!wrong.empty() || script.empty()) {
        if (!wrong.empty())
            std::fprintf(stderr,
                         english ? "setup-check: unknown argument %s\n\n"
                                 : "setup-check: unbekanntes Argument %s\n\n",
                         wrong.c_str());
        PrintUsage(stderr, english);
        return 2;
    }
#ifdef _WIN32
    // The command line arrives in the ANSI code page; the report and the paths work in UTF-8.
    script = AnsiToUtf8(script);
#endif
    try {
#ifdef _WIN32
        auto machine = platform::win32::CreateMachine();
#else
        auto machine = platform::sim::SimMachine::CreateDefault();
#endif
        // Declared after machine, so it is destroyed first, while the machine it refers to still
        // exists.
        platform::ScopedMachine installed(*machine);
        // Must come before the first output to std::cout. From here on that stream has its own
        // buffer, so nothing in this path should write to stdout through printf as well, or the
        // order could change.
        std::ios::sync_with_stdio(false);
        const int code = check::CheckScript(
            script, english, json ? check::Format::Json : check::Format::Text, std::cout);
        // Empties that buffer before the exit code is returned.
        std::cout.flush();
        return code;
    } catch (const std::exception& error) {
        // Shares code 2 with a wrong call, so a build pipeline can tell a check that could not be
        // completed from a script with findings, which gives 1.
        std::fprintf(stderr, "setup-check: %s\n", error.what());
        return 2;
    }
}
