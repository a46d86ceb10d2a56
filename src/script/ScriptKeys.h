// The script's sections and keys as the wizard reads them: every reader (the wizard's checker,
// the bundler) shares this one table instead of keeping its own.
#pragma once

#include <string_view>

namespace ini {

enum class KeyKind { Text, Flag, Number, Folder };

struct ScriptKey {
    const char* section;
    const char* key;
    KeyKind kind;
    const char* defaultValue;  // the value the wizard reads when the key is missing
};

// The key the wizard reads outside the list sections (names in any letter case), or null.
const ScriptKey* FindScriptKey(std::string_view section, std::string_view key);
// A section that holds such keys.
bool IsKeySection(std::string_view name);
// A section whose lines are a list ([Auswahl], [Dateien], [ShortCuts], [Starten]); the diskette
// sections are lists too, by the install rules' numbering.
bool IsListSectionName(std::string_view name);

}  // namespace ini
