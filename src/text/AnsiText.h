// Text helpers for 8-bit ANSI text (Windows code page 1252).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Upper-cases with the rules of the Western ANSI code page, as CharUpperBuffA does there.
std::string AnsiUpperCase(std::string text);
// A constant expression, so that tables of it are made by the compiler.
constexpr char AnsiUpperChar(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
    switch (b) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return c;                          // ß, µ and ƒ have no upper case in the code page
    }
}
// Code page 1252 <-> UTF-8, for the places where the host or an API wants Unicode.
std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);  // characters outside the code page become '?'
// A text that begins with a UTF-8 or UTF-16 (little or big endian) byte-order mark becomes code
// page text without the mark, characters outside the code page '?'; true when it had a mark. A
// text without a mark is left byte for byte.
bool MarkedTextToAnsi(std::string& text);

// The positions of keys ordered by their bytes, equal keys in the order they come: the stable
// sort of the sorted list and the bundle's index, one small sort for every program using it.
std::vector<size_t> StableOrder(const std::vector<std::string>& keys);
