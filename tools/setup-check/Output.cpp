// setup-check: writing the report: the text report, its findings alone, and the JSON report.
#include <cstdio>
#include <ostream>

#include "CheckerImpl.h"
#include "funcs/Paths.h"

namespace check::detail {

namespace {

// Script text, UTF-8 as the report.
void WriteAnsi(std::ostream& out, std::string_view text, bool json) { WriteUtf8(out, text, json); }

}  // namespace

// For JSON this escapes quotes, backslashes and control characters but adds no quotes around the
// text. The caller writes those, so one JSON string can be put together from several calls. In the
// text report the bytes go out as they are.
void WriteUtf8(std::ostream& out, std::string_view text, bool json) {
    if (!json) {
        out << text;
        return;
    }
    // Unsigned, so that a UTF-8 byte such as 0xC3 counts as 195 and passes through unchanged. As a
    // signed char it would be negative and fall under the test for control characters below.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out << "\\\"";
                break;
            case '\\':
                out << "\\\\";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\r':
                out << "\\r";
                break;
            case '\t':
                out << "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out << buf;
                } else {
                    out << static_cast<char>(c);
                }
        }
    }
}

// Lets the report's chains of << take script text wrapped by U(). It is written without JSON
// escapes, so it is for the text report alone.
std::ostream& operator<<(std::ostream& out, AsUtf8 text) {
    WriteAnsi(out, text.ansi, false);
    return out;
}

// Both parts end up inside one pair of quotes, so WritePlanJson can pass a target folder and a
// file name without joining them first.
void WriteJ(std::ostream& out, std::string_view ansi, std::string_view more) {
    out << '"';
    WriteAnsi(out, ansi, true);
    WriteAnsi(out, more, true);
    out << '"';
}

// The message is never built as a whole: Fill hands over pattern pieces and arguments in turn, and
// each is escaped by itself. That works because an escape depends on a single byte and never on
// its neighbours.
void WriteMessage(std::ostream& out, const Finding& f, bool json) {
    f.Write([&](std::string_view piece) { WriteUtf8(out, piece, json); });
}

// Only prints what the checks have left in report_, plans_, the shortcuts and the findings, so
// they must have run before. Texts in two languages go through T, values from the script through
// U.
void Checker::WriteText(std::ostream& out) {
    const Report& r = report_;
    const bool en = english_;
    auto T = [en](const char* de, const char* english) { return en ? english : de; };
    auto U = [](const std::string& ansi) { return AsUtf8{ansi}; };
    out << "setup-check " << r.script << "\n";
    // An unreadable script has no values to list: the title line is followed by its one error and
    // nothing else.
    if (r.unreadable) return WriteFindings(out);
    const std::string enc = r.encoding == "ansi" ? "ANSI (Windows-1252)" : r.encoding;
    out << T("  Kodierung:       ", "  Encoding:        ") << enc << ", "
        << T("Zeilenenden ", "line ends ") << r.lineEnds << "\n";
    // The space belongs to the company: without one, the product follows the label directly and no
    // double space appears.
    out << T("  Produkt:         ", "  Product:         ") << U(r.company)
        << (r.company.empty() ? "" : " ") << U(r.product) << ", Version " << U(r.version) << "\n";
    out << T("  Zielordner:      ", "  Target folder:   ") << U(r.targetValue) << " -> "
        << U(r.targetDir) << "\n";
    out << T("  Programmgruppe:  ", "  Program group:   ");
    if (r.programGroup.empty())
        out << T("(keine)", "(none)") << "\n";
    else
        out << U(r.programGroup) << "\n";
    out << T("  Modulseite:      ", "  Module page:     ")
        << (r.modulePage ? T("ja", "yes") : T("nein", "no")) << "\n";
    out << T("  Deinstallation:  ", "  Uninstall:       ");
    // When an uninstaller is set, uninstallerTargets must not be empty, as front() and back() are
    // taken unchecked. The text shows just the first and the last target, while the JSON report
    // lists them all.
    if (r.uninstaller.empty())
        out << T("aus", "off") << "\n";
    else
        out << U(r.uninstaller) << " -> " << U(r.uninstallerTargets.front()) << "\n"
            << T("                   und ", "                   and ")
            << U(r.uninstallerTargets.back()) << "\n"
            << T("  Protokoll:       ", "  Log:             ") << U(r.uninstallLog) << "\n";
    WritePlanText(out);
    // The uninstaller's own shortcut is kept apart from those of the script, so either of the two
    // is enough to need the heading.
    if (!shortcutLines_.empty() || !uninstallShortcut_.first.empty()) {
        out << T("  Verknüpfungen:\n", "  Shortcuts:\n");
        for (int line : shortcutLines_) {
            const auto [link, program] = Shortcut(line);
            // The script's link gets its .lnk ending here, for display. The uninstaller's link
            // below is printed as stored.
            out << "    " << U(paths::ChangeFileExt(link, ".lnk")) << " -> " << U(program) << "\n";
        }
        if (!uninstallShortcut_.first.empty())
            out << "    " << U(uninstallShortcut_.first) << " -> " << U(uninstallShortcut_.second)
                << "\n";
    }
    // From here on a value that is empty leaves out its line altogether, where the JSON report
    // still writes the field with an empty string.
    if (!r.fileType.empty())
        out << T("  Dateityp:        ", "  File type:       ") << U(r.fileType) << "\n";
    if (!r.removalKey.empty())
        out << T("  Zum Entfernen:   ", "  Removal entry:   ") << U(r.removalKey) << "\n";
    for (const std::string& p : r.startAtOnce)
        out << T("  Öffnet sofort:   ", "  Opens at once:   ") << U(p) << "\n";
    for (const std::string& p : r.startByButton)
        out << T("  Mit \"Starten\":   ", "  With \"Starten\":  ") << U(p) << "\n";

    out << "\n";
    WriteFindings(out);
}

// Ends the text report, and after the title line is all that an unreadable script gets.
void Checker::WriteFindings(std::ostream& out) {
    const bool en = english_;
    auto T = [en](const char* de, const char* english) { return en ? english : de; };
    // Takes the finding straight from findings_, not through order_, and needs at least one there.
    // Line, code and the closing count are left out.
    if (report_.unreadable) {
        out << T("Fehler: ", "error: ");
        WriteMessage(out, findings_.front(), false);
        out << "\n";
        return;
    }
    // order_ holds indices into findings_, so the report's order is set without moving the
    // findings themselves.
    for (uint32_t k : order_) {
        const Finding& f = findings_[k];
        if (f.line > 0) out << T("Zeile ", "line ") << f.line << ": ";
        out << (f.error ? T("Fehler", "error") : T("Hinweis", "note")) << " [" << f.code << "] ";
        WriteMessage(out, f, false);
        out << "\n";
    }
    const int errors = Errors();
    // Whatever is not an error is a note: 5 findings with 2 errors leave 3 notes.
    const int notes = static_cast<int>(findings_.size()) - errors;
    // Notes alone do not spoil the result; a single error does.
    if (errors == 0)
        out << T("Ergebnis: der Assistent liest alles (", "Result: the wizard reads everything (")
            << notes << T(" Hinweise).\n", " notes).\n");
    else
        out << T("Ergebnis: ", "Result: ") << errors << T(" Fehler, ", " errors, ") << notes
            << T(" Hinweise.\n", " notes.\n");
}

// Keys, severities and codes are the same in either language, for tools to rely on; just the
// messages follow the language chosen. Commas and brackets are written by hand, so a new field has
// to keep to the pattern of its neighbours.
void Checker::WriteJson(std::ostream& out) {
    const Report& r = report_;
    // The comma comes in front, so a field can stand anywhere but first in the object.
    auto field = [&](const char* name, const std::string& ansi) {
        out << ",\n  \"" << name << "\": ";
        WriteJ(out, ansi);
    };
    // Writes the items without brackets, which the caller puts around them; an empty vector thus
    // gives [].
    auto list = [&](const std::vector<std::string>& items) {
        for (size_t k = 0; k < items.size(); ++k) {
            out << (k ? ", " : "");
            WriteJ(out, items[k]);
        }
    };
    // The script's path and the codes are UTF-8 already.
    auto utf8 = [&](std::string_view text) {
        out << '"';
        WriteUtf8(out, text, true);
        out << '"';
    };
    out << "{\n  \"script\": ";
    utf8(r.script);
    out << ",\n  \"exitCode\": " << ExitCode() << ",\n  \"encoding\": ";
    utf8(r.encoding);
    out << ",\n  \"lineEnds\": ";
    utf8(r.lineEnds);
    field("company", r.company);
    field("product", r.product);
    field("version", r.version);
    field("targetValue", r.targetValue);
    field("targetDir", r.targetDir);
    field("programGroup", r.programGroup);
    out << ",\n  \"modulePage\": " << (r.modulePage ? "true" : "false");
    field("uninstaller", r.uninstaller);
    field("uninstallLog", r.uninstallLog);
    out << ",\n  \"uninstallerTargets\": [";
    list(r.uninstallerTargets);
    out << "],\n  \"families\": [";
    WritePlanJson(out);
    out << "\n  ],\n  \"shortcuts\": [";
    // The caller says whether an entry is the first, since the list is fed from two sources and no
    // single index could tell.
    auto shortcut = [&](bool first, const std::string& link, const std::string& program) {
        out << (first ? "" : ", ") << "{\"link\": ";
        WriteJ(out, link);
        out << ", \"program\": ";
        WriteJ(out, program);
        out << "}";
    };
    for (size_t k = 0; k < shortcutLines_.size(); ++k) {
        const auto [link, program] = Shortcut(shortcutLines_[k]);
        shortcut(k == 0, paths::ChangeFileExt(link, ".lnk"), program);
    }
    // Comes first only if the script has no shortcuts of its own; otherwise it needs the comma.
    if (!uninstallShortcut_.first.empty())
        shortcut(shortcutLines_.empty(), uninstallShortcut_.first, uninstallShortcut_.second);
    out << "]";
    field("fileType", r.fileType);
    field("removalKey", r.removalKey);
    out << ",\n  \"startAtOnce\": [";
    list(r.startAtOnce);
    out << "],\n  \"startByButton\": [";
    list(r.startByButton);
    out << "],\n  \"findings\": [";
    // Same order as in the text report. Here a finding about the whole script keeps its line as
    // the number 0.
    for (size_t k = 0; k < order_.size(); ++k) {
        const Finding& f = findings_[order_[k]];
        out << (k ? "," : "") << "\n    {\"line\": " << f.line << ", \"severity\": \""
            << (f.error ? "error" : "note") << "\", \"code\": ";
        utf8(f.code);
        // The quotes are written here and after the message, because WriteMessage sends it in
        // pieces that must share one string.
        out << ", \"message\": \"";
        WriteMessage(out, f, true);
        out << "\"}";
    }
    out << "\n  ]\n}\n";
}


}  // namespace check::detail
