// TIniList: an INI file held as its list of lines, read and written key by key with every other
// line kept as it was. Setup scripts and uninstall logs are such documents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    std::string FileName;
    char Separator = '=';
    bool CaseSensitive = false;

    // (private members are the implementation's)
};
