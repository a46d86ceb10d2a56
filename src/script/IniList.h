// TIniList: an INI file held as its list of lines, read and written key by key with every other
// line kept as it was. Setup scripts and uninstall logs are such documents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/IniIndex.h"

class TIniList {
public:
    TIniList();
    virtual ~TIniList();

    // Both throw platform::PlatformError when the file cannot be read or written; false only for
    // an empty FileName.
    bool Load();
    bool Save();

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue);
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t defaultValue);
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue);
    void ReadSections(std::vector<std::string>* target);
    void ReadSection(const std::string& section, std::vector<std::string>* target);
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void EraseSection(const std::string& section);

    const std::vector<std::string>& GetLines() const;
    void SetLines(std::vector<std::string> lines);
    // The lines of a file's text, split as Load splits them, and the text Save writes.
    void SetText(const std::string& text);
    // A file's bytes taken as Load takes them (a byte-order mark converts the text first).
    void SetFileData(std::string data);
    std::string GetText() const;

    // The steps every read and write is made of; public so that tools can explain how a
    // document is read. Indices count lines from 0; -1 means none.
    std::string KeyOf(const std::string& line) const;
    std::string ValueOf(const std::string& line) const;
    int FindSection(const std::string& section);
    // Scans the body below line start; start becomes the line where the scan stopped.
    int FindKeyFrom(int& start, const std::string& key);

    std::string FileName;
    // Both may change at any time; the lookup tables notice and are rebuilt.
    char Separator = '=';
    bool CaseSensitive = false;

private:
    std::string Normalize(const std::string& text) const;
    int FindKey(const std::string& section, const std::string& key);
    std::string ReadValue(const std::string& section, const std::string& key);
    int FindOrAddSection(const std::string& section);
    void WriteKeyLine(int header, const std::string& key, const std::string& value);
    // The lookup tables, valid for the current Separator and CaseSensitive.
    IniIndex& Index();

    std::vector<std::string> lines_;
    IniIndex index_;
};
