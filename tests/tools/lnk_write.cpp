// Writes a fixed set of shortcuts through TShellLink into one folder, on either backend, so that
// the comparison script can read both sets back with an independent reader.
#include <cstdio>
#include <memory>
#include <string>

#include "text/AnsiText.h"
#include "funcs/ShellLink.h"
#include "platform/Platform.h"

#ifdef _WIN32
#include "platform/win32/Win32Machine.h"
#else
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sim/SimMachine.h"
#endif

namespace {

struct Link {
    std::string name, target, args, description, dir;
};

// In the order the program group step uses.
bool Write(const std::string& folder, const Link& link) {
    TShellLink shellLink;
    shellLink.SetDescription(link.description);
    shellLink.SetPath(link.target);
    shellLink.SetArguments(link.args);
    shellLink.SetWorkingDirectory(link.dir);
    return shellLink.SaveToFile(folder + link.name);
}

int WriteAll(const std::string& folder) {
    const std::string demo = "C:\\Programme\\Demo\\";
    const Link links[] = {
        {"Demo.lnk", demo + "demo.exe", "/x 1", "Demo Programm", demo},
        {"Über Demo.lnk", demo + "Über.txt", "/a \"äöüß\"", "Über das Demo – Größe €", demo},
        {"Leer.lnk", demo + "demo.exe", "", "", ""},
        // Saved twice: the second, without arguments or folder, must replace the first whole.
        {"Zweimal.lnk", "C:\\Programme\\Alt\\alt.exe", "/alt", "Erste Fassung", "C:\\Programme\\Alt\\"},
        {"Zweimal.lnk", demo + "demo.exe", "", "Zweite Fassung", ""},
    };
    int failures = 0;
    for (const Link& link : links) {
        bool saved = Write(folder, link);
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", link.name.c_str());
        if (!saved) ++failures;
    }
    if (Write(folder, {"Fehlt\\x.lnk", demo + "demo.exe", "", "", ""})) {
        std::printf("FAILED: a link saved into a missing folder\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lnk_write OUTPUT-FOLDER\n");
        return 2;
    }
#ifdef _WIN32
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    auto machine = platform::win32::CreateMachine();
    platform::ScopedMachine installed(*machine);
    return WriteAll(folder);
#else
    // The output folder becomes drive C: of a simulated machine.
    namespace fs = std::filesystem;
    fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out);
    std::string root = (fs::temp_directory_path() / "lnk_write-XXXXXX").string();
    if (!mkdtemp(root.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    fs::create_directory_symlink(out, fs::path(root) / "C");
    int result;
    {
        platform::sim::SimMachine machine(root);
        platform::ScopedMachine installed(machine);
        result = WriteAll("C:\\");
    }
    fs::remove_all(root);  // removes the link, not the folder it points to
    return result;
#endif
}
