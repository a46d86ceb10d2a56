// The script's sections and keys as the wizard reads them: every reader (the wizard's checker,
// the bundler) shares this one table instead of keeping its own.
#pragma once

#include <string_view>

namespace ini {

// Choice: one of the names in choices, separated by "|", in any letter case. Url: a web page's
// address, "http://" or "https://" and no blank.
enum class KeyKind { Text, Flag, Number, Folder, Choice, Url };

struct ScriptKey {
    const char* section;
    const char* key;
    KeyKind kind;
    const char* defaultValue;  // the value the wizard reads when the key is missing
    const char* choices = nullptr;
};

// The key the wizard reads outside the list sections (names in any letter case), or null.
const ScriptKey* FindScriptKey(std::string_view section, std::string_view key);
// A section that holds such keys.
bool IsKeySection(std::string_view name);
// A section whose lines are a list ([Auswahl], [Dateien], [ShortCuts], [Starten]); the diskette
// sections are lists too, by the install rules' numbering.
bool IsListSectionName(std::string_view name);

}  // namespace ini
