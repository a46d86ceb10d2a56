// Text helpers: text inside the programs is UTF-8; code page 1252 and UTF-16 are forms of files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Upper-cases UTF-8 text as Windows upper-cases names (the system's own table, the one
// CompareStringOrdinal with ignore-case and the file system use): one character for one, so
// "ß" stays "ß" and the dotless "ı" stays. Bytes that are no UTF-8 stay as they are.
std::string AnsiUpperCase(std::string text);
// One UTF-16 unit upper-cased by that table.
uint16_t UpperUnit(uint16_t unit);

// Decodes the character at i and moves i past it; false (i moved by one byte) where no valid
// UTF-8 sequence begins.
bool NextChar(const std::string& text, size_t& i, uint32_t& cp);
void AppendUtf8(std::string& out, uint32_t cp);

// Code page 1252 <-> UTF-8, the code page being a form of the files only.
std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);  // characters outside the code page become '?'
// The code page text of UTF-8 text; false when a character is outside the code page.
bool ExactAnsi(const std::string& utf8, std::string& ansi);
// A text that begins with a UTF-8 or UTF-16 (little or big endian) byte-order mark becomes
// UTF-8 without the mark, a broken sequence U+FFFD; true when it had a mark. A text without a
// mark is code page 1252 and becomes UTF-8.
bool MarkedTextToUtf8(std::string& text);
// The bytes of a text file the programs write: code page 1252 when every character fits it,
// byte for byte the form such files always had; else UTF-8 with a byte-order mark, which every
// reader of ours (MarkedTextToUtf8) and the editors take as it is meant.
std::string FileText(const std::string& utf8);
inline constexpr const char* Utf8Mark = "\xEF\xBB\xBF";

// The positions of keys ordered by their bytes, equal keys in the order they come: the stable
// sort of the sorted list and the bundle's index, one small sort for every program using it.
std::vector<size_t> StableOrder(const std::vector<std::string>& keys);
