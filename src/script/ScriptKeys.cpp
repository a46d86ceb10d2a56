// The script's key table and the name rules around it.
#include "script/ScriptKeys.h"

#include "script/IniText.h"

namespace ini {

namespace {

// The keys the wizard reads outside the list sections, with the defaults it reads them with.
const ScriptKey Keys[] = {
    {"ProgInfos", "Firma", KeyKind::Text, ""},
    {"ProgInfos", "Name", KeyKind::Text, ""},
    {"ProgInfos", "Version", KeyKind::Text, "1.0"},
    {"ProgInfos", "Logo", KeyKind::Text, ""},
    {"ProgInfos", "StretchLogo", KeyKind::Flag, "1"},
    {"ProgInfos", "AutoSizeLogo", KeyKind::Flag, "0"},
    {"ProgInfos", "LogoTransparent", KeyKind::Flag, "0"},
    {"ProgInfos", "ZielVerz", KeyKind::Folder, "@@PRGDIR@@"},
    {"ProgInfos", "Auswahl", KeyKind::Flag, "0"},
    {"ProgInfos", "UseInstallFilesFolder", KeyKind::Flag, "0"},
    {"ProgInfos", "InstallFilesFolder", KeyKind::Text, ""},
    {"ProgInfos", "Uninstaller", KeyKind::Text, ""},
    {"ProgInfos", "Installationsart", KeyKind::Choice, "Alle", "Alle|Benutzer|Wahl"},
    {"ProgInfos", "Webseite", KeyKind::Url, ""},
    {"ProgInfos", "Hilfeseite", KeyKind::Url, ""},
    {"Infodatei", "Anzeigen", KeyKind::Number, "0"},
    {"Infodatei", "Dateiname", KeyKind::Text, ""},
    {"Infodatei", "OK_Button", KeyKind::Flag, "1"},
    {"Infodatei", "Ja_Button", KeyKind::Flag, "0"},
    {"Infodatei", "Nein_Button", KeyKind::Flag, "0"},
    {"Infodatei", "Abbruch_Button", KeyKind::Flag, "0"},
    {"Update", "Anbieten", KeyKind::Flag, "0"},
    {"Update", "ExeName", KeyKind::Text, ""},
    {"Update", "ParallelInstallation", KeyKind::Flag, "1"},
    {"Update", "MinimumVersionNr", KeyKind::Text, ""},
    {"Registry", "SoftwareKey", KeyKind::Text, ""},
    {"Registry", "DateiErweiterung", KeyKind::Text, ""},
    {"Registry", "Dateityp", KeyKind::Text, ""},
    {"Registry", "Beschreibung", KeyKind::Text, ""},
    {"Registry", "Programm", KeyKind::Folder, ""},
    {"ProgGruppe", "Name", KeyKind::Folder, ""},
    {"Disketten", "Anzahl", KeyKind::Number, "1"},
};

// None of these is a section in Keys, so FindScriptKey returns null for them. "Auswahl" is there
// as a key of ProgInfos, which is a different thing from the section.
const char* const ListSections[] = {"Auswahl", "Dateien", "ShortCuts", "Starten"};

// The byte table is enough because the names in both tables are ASCII: a byte from 0x80 up maps to
// itself and so cannot equal one of theirs. The length test comes first and also keeps the loop
// inside b.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const unsigned char* upper = UpperTable();
    for (size_t i = 0; i < a.size(); ++i)
        if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

}  // namespace

// Section and key must both match, since a key name can occur in more than one section: "Name" is
// Text in ProgInfos but Folder in ProgGruppe. The result points into the constant table, so it
// stays valid while the program runs and must not be freed.
const ScriptKey* FindScriptKey(std::string_view section, std::string_view key) {
    for (const ScriptKey& info : Keys)
        if (SameName(section, info.section) && SameName(key, info.key)) return &info;
    return nullptr;
}

// Looks at the section column alone, so a name that is just a key, such as "Auswahl", gives false.
bool IsKeySection(std::string_view name) {
    for (const ScriptKey& info : Keys)
        if (SameName(name, info.section)) return true;
    return false;
}

// Knows the four fixed names. The numbered diskette sections give false here, so a caller that
// needs them too must test for them itself.
bool IsListSectionName(std::string_view name) {
    for (const char* list : ListSections)
        if (SameName(name, list)) return true;
    return false;
}

}  // namespace ini
