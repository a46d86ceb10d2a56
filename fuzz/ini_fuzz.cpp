// Fuzzes TIniList: the input is a document text, then (after a byte 0x01) one operation per
// line. Every answer and the lines after each step are checked against the scanning model.
//
// Operations, arguments separated by "|":
//   R sec|key   ReadString        I sec|key  ReadInteger       B sec|key  ReadBool
//   S sec       ReadSection       L          ReadSections      F n|key    FindKeyFrom from line n
//   W sec|key|v WriteString       T sec|key|v WriteBool (v "1")  E sec      EraseSection
//   C           toggle CaseSensitive          P c         Separator = c
//   X text      a new text (SetText)          G           GetText, split again
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "IniListScanModel.h"
#include "script/IniList.h"

namespace {

using ini_model::Lines;
using ini_model::ScanModel;

const size_t MaxOperations = 48;

void Check(bool ok) {
    if (!ok) std::abort();
}

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = text.find(at, start);
        parts.push_back(text.substr(start, p - start));
        if (p == std::string::npos) return parts;
        start = p + 1;
    }
}

std::string Arg(const std::vector<std::string>& args, size_t i) {
    return i < args.size() ? args[i] : std::string();
}

void Run(TIniList& doc, ScanModel& model, char op, const std::vector<std::string>& args) {
    const std::string a = Arg(args, 0), b = Arg(args, 1), c = Arg(args, 2);
    switch (op) {
    case 'R':
        Check(doc.ReadString(a, b, "\x01") == model.ReadString(a, b, "\x01"));
        break;
    case 'I':
        Check(doc.ReadInteger(a, b, 12345) == model.ReadInteger(a, b, 12345));
        break;
    case 'B':
        Check(doc.ReadBool(a, b, true) == model.ReadBool(a, b, true));
        Check(doc.ReadBool(a, b, false) == model.ReadBool(a, b, false));
        break;
    case 'S': {
        Lines x{"alt"}, y{"alt"};
        doc.ReadSection(a, &x);
        model.ReadSection(a, &y);
        Check(x == y);
        doc.ReadSection(a, nullptr);
        break;
    }
    case 'L': {
        Lines x{"alt"}, y{"alt"};
        doc.ReadSections(&x);
        model.ReadSections(&y);
        Check(x == y);
        break;
    }
    case 'F': {
        int start = std::atoi(a.c_str());
        if (start < -1 || start >= model.Count()) start = -1;
        int s1 = start, s2 = start;
        Check(doc.FindKeyFrom(s1, b) == model.FindKeyFrom(s2, b));
        Check(s1 == s2);
        Check(doc.FindSection(b) == model.FindSection(b));
        break;
    }
    case 'W':
        doc.WriteString(a, b, c);
        model.WriteString(a, b, c);
        break;
    case 'T':
        doc.WriteBool(a, b, c == "1");
        model.WriteString(a, b, c == "1" ? "1" : "0");
        break;
    case 'E':
        doc.EraseSection(a);
        model.EraseSection(a);
        break;
    case 'C':
        doc.CaseSensitive = model.caseSensitive = !doc.CaseSensitive;
        break;
    case 'P':
        if (!a.empty()) doc.Separator = model.sep = a[0];
        break;
    case 'X':
        doc.SetText(a);
        model.lines = ini_model::SplitText(a);
        break;
    case 'G': {
        // The saved text reads back as the same lines unless a line holds a line end or NUL.
        std::string text = doc.GetText();
        bool plain = text.find('\0') == std::string::npos;
        for (const auto& line : model.lines)
            plain = plain && line.find_first_of("\r\n") == std::string::npos;
        if (plain) {
            TIniList again;
            again.SetText(text);
            Check(again.GetLines() == model.lines);
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\x01');
    const std::string text = input.substr(0, split);

    TIniList doc;
    ScanModel model;
    doc.SetText(text);
    model.lines = ini_model::SplitText(text);
    Check(doc.GetLines() == model.lines);
    if (split == std::string::npos) {
        // Plain text alone: read every section and every key of it.
        // The model scans for every read, so it checks a bounded number of them.
        Lines sections;
        doc.ReadSections(&sections);
        size_t checks = 0;
        for (size_t i = 0; i < sections.size() && i < 16; ++i) {
            Lines keys, expected;
            doc.ReadSection(sections[i], &keys);
            model.ReadSection(sections[i], &expected);
            Check(keys == expected);
            for (const std::string& key : keys) {
                std::string value = doc.ReadString(sections[i], key, "");
                if (++checks <= 128) Check(value == model.ReadString(sections[i], key, ""));
            }
        }
        return 0;
    }

    std::vector<std::string> operations = Split(input.substr(split + 1), '\n');
    for (size_t i = 0; i < operations.size() && i < MaxOperations; ++i) {
        const std::string& line = operations[i];
        if (line.empty()) continue;
        Run(doc, model, line[0], Split(line.substr(1), '|'));
        Check(doc.GetLines() == model.lines);
    }
    return 0;
}
