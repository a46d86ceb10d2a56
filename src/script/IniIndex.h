// Lookup tables over an INI document's lines, so that a section or key costs a hash lookup
// instead of a scan from the top. Built lazily; the owner reports each change it makes and the
// tables answer exactly as the scans would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/HashTable.h"

class IniIndex {
public:
    using Lines = std::vector<std::string>;

    // Tables are built for one separator and case rule; other settings drop them.
    void Use(char separator, bool caseSensitive);
    void Clear();

    // First header line with this normalized name, or -1.
    int Section(const Lines& lines, const std::string& normalizedName);
    // First line below header line `header` whose normalized key is normalizedKey, or -1;
    // end is the line that ended the body, or lines.size().
    int Key(const Lines& lines, size_t header, const std::string& normalizedKey, size_t& end);

    // Changes the owner made. A key line of the body below `header` was replaced in place;
    // oldKey is its normalized key before.
    void LineReplaced(const Lines& lines, size_t header, size_t index, const std::string& oldKey);
    // A line was inserted at the end of the body below `header` (possibly appended).
    void LineInserted(const Lines& lines, size_t header, size_t index);
    // An empty line and the header line `header` were appended.
    void SectionAppended(const Lines& lines, size_t header);

private:
    // Open addressing over the body's lines. The keys are not stored: a slot holds the hash
    // and the line's distance below the header (never 0), and the line itself is compared.
    struct Slot {
        uint32_t hash = 0;
        uint32_t offset = 0;
    };
    struct Body {
        size_t end = 0;
        size_t used = 0;
        std::vector<Slot> slots;
    };

    uint32_t HashOfLineKey(const std::string& line) const;
    bool LineHasKey(const std::string& line, const std::string& normalizedKey) const;
    bool SameKey(const std::string& a, const std::string& b) const;
    // Adds the line's key unless an earlier line of the body has it already.
    void AddKey(const Lines& lines, size_t header, Body& body, size_t offset) const;

    char separator_ = '=';
    bool caseSensitive_ = false;
    bool headersBuilt_ = false;
    text::HashTable<std::string, size_t, text::StringHash> headers_;
    text::HashTable<size_t, Body, text::NumberHash> bodies_;  // by header line
};
