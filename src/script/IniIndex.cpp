// Lookup tables over an INI document's lines.
#include "script/IniIndex.h"

#include "script/IniText.h"

namespace {

// Unsigned, because the bytes index the upper case table and a plain char above 127 may be
// negative.
const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

// Called with the settings already in force it keeps the tables. Others change where a key ends or
// which keys are equal, so stored hashes and names would no longer match.
void IniIndex::Use(char separator, bool caseSensitive) {
    if (separator == separator_ && caseSensitive == caseSensitive_) return;
    Clear();
    separator_ = separator;
    caseSensitive_ = caseSensitive;
}

// Dropping the tables costs only time: the next Section or Key builds what it needs from the
// lines.
void IniIndex::Clear() {
    headersBuilt_ = false;
    headers_.Clear();
    bodies_.Clear();
}

// Must give the hash that Key computes from the normalized key, or a lookup would miss the line.
uint32_t IniIndex::HashOfLineKey(const std::string& line) const {
    const size_t n = ini::KeyLength(line, separator_);
    // The table upper-cases single bytes, which is enough for ASCII only; other keys are
    // normalized as a whole first.
    if (!caseSensitive_ && !ini::IsAscii(line.data(), n)) {
        const std::string upper = ini::Normalize(line.substr(0, n), false);
        return text::HashBytes(Bytes(upper), upper.size());
    }
    return text::HashBytes(Bytes(line), n, caseSensitive_ ? nullptr : ini::UpperTable());
}

// Compares a raw line with a key that is already normalized, so only the line's side is
// upper-cased.
bool IniIndex::LineHasKey(const std::string& line, const std::string& normalizedKey) const {
    size_t n = ini::KeyLength(line, separator_);
    // Before the length test, as normalizing may change the number of bytes.
    if (!caseSensitive_ && !ini::IsAscii(line.data(), n))
        return ini::Normalize(line.substr(0, n), false) == normalizedKey;
    if (n != normalizedKey.size()) return false;
    const unsigned char* upper = caseSensitive_ ? nullptr : ini::UpperTable();
    const unsigned char* a = Bytes(line);
    const unsigned char* b = Bytes(normalizedKey);
    for (size_t i = 0; i < n; ++i)
        if ((upper ? upper[a[i]] : a[i]) != b[i]) return false;
    return true;
}

// Here both sides are raw lines, so both are cut at their separator and the case rule applies to
// both.
bool IniIndex::SameKey(const std::string& a, const std::string& b) const {
    size_t n = ini::KeyLength(a, separator_);
    if (!caseSensitive_)
        return ini::SameNoCase(std::string_view(a).substr(0, n),
                               std::string_view(b).substr(0, ini::KeyLength(b, separator_)));
    if (n != ini::KeyLength(b, separator_)) return false;
    const unsigned char* upper = caseSensitive_ ? nullptr : ini::UpperTable();
    const unsigned char* x = Bytes(a);
    const unsigned char* y = Bytes(b);
    for (size_t i = 0; i < n; ++i)
        if ((upper ? upper[x[i]] : x[i]) != (upper ? upper[y[i]] : y[i])) return false;
    return true;
}

// Linear probing from the hash's place to the first free slot. Lines must be added from the top
// down for the first of equal keys to win.
void IniIndex::AddKey(const Lines& lines, size_t header, Body& body, size_t offset) const {
    const std::string& line = lines[header + offset];
    uint32_t hash = HashOfLineKey(line);
    // The slot count is a power of two, so the mask does the work of a remainder.
    size_t mask = body.slots.size() - 1;
    size_t i = hash & mask;
    for (; body.slots[i].offset != 0; i = (i + 1) & mask) {
        const Slot& slot = body.slots[i];
        // The hash is compared first, so that line text is read only for a likely match.
        if (slot.hash == hash && SameKey(lines[header + slot.offset], line)) return;
    }
    body.slots[i] = {hash, static_cast<uint32_t>(offset)};
    // At least half of the slots stay free, which keeps probes short and makes sure they end. With
    // 16 slots the eighth key still fits (8 * 2 = 16); the ninth doubles the table to 32.
    if (++body.used * 2 <= body.slots.size()) return;
    std::vector<Slot> grown(body.slots.size() * 2);
    mask = grown.size() - 1;
    for (const Slot& slot : body.slots) {
        if (slot.offset == 0) continue;
        // The place depends on the mask, so entries are placed anew from their stored hashes. They
        // are known to differ, so no keys are compared.
        size_t j = slot.hash & mask;
        while (grown[j].offset != 0) j = (j + 1) & mask;
        grown[j] = slot;
    }
    body.slots.swap(grown);
}

// The first call scans the whole document; later ones only look up. normalizedName must follow the
// case rule set by Use.
int IniIndex::Section(const Lines& lines, const std::string& normalizedName) {
    if (!headersBuilt_) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (ini::IsHeader(lines[i]))  // Insert keeps the first header of a name
                headers_.Insert(ini::Normalize(ini::HeaderName(lines[i]), caseSensitive_), i);
        }
        // A flag of its own, since a document without headers also leaves the table empty.
        headersBuilt_ = true;
    }
    const size_t* found = headers_.Find(normalizedName);
    return found ? static_cast<int>(*found) : -1;
}

// Builds the body's table when its header is first asked for. header must be the index of a header
// line, as offsets are counted from it.
int IniIndex::Key(const Lines& lines, size_t header, const std::string& normalizedKey,
                  size_t& end) {
    Body* found = bodies_.Find(header);
    if (!found) {
        Body body;
        body.end = header + 1;
        while (body.end < lines.size() && !ini::EndsBody(lines[body.end])) ++body.end;
        // Ten lines below the header make end - header 11, so size goes from 16 to 32, enough for
        // 22.
        size_t size = 16;  // at most half full, so that no key needs a second pass
        while (size < 2 * (body.end - header)) size *= 2;
        body.slots.resize(size);
        for (size_t i = header + 1; i < body.end; ++i) AddKey(lines, header, body, i - header);
        found = bodies_.Insert(header, std::move(body)).first;
    }
    const Body& body = *found;
    // Set even when the key is not found.
    end = body.end;
    // Without the upper case table, because the key comes normalized.
    uint32_t hash = text::HashBytes(Bytes(normalizedKey), normalizedKey.size());
    size_t mask = body.slots.size() - 1;
    // A free slot ends the search: nothing is ever removed singly from a body, so a probe has no
    // gaps.
    for (size_t i = hash & mask; body.slots[i].offset != 0; i = (i + 1) & mask) {
        const Slot& slot = body.slots[i];
        if (slot.hash == hash && LineHasKey(lines[header + slot.offset], normalizedKey))
            return static_cast<int>(header + slot.offset);
    }
    return -1;
}

// Call after the line has been changed. If its key is still oldKey, slot and offset remain right
// and nothing is done.
void IniIndex::LineReplaced(const Lines& lines, size_t header, size_t index,
                            const std::string& oldKey) {
    const std::string& line = lines[index];
    if (ini::EndsBody(line)) {  // the body itself changed shape
        Clear();
        return;
    }
    // The slot still holds the old key's hash; when the new line splits into another key (a
    // letter as separator), rebuild this body when next asked.
    if (!LineHasKey(line, oldKey)) bodies_.Erase(header);
}

// Call after the insertion; index is where the new line now stands. If it ends a body, the
// sections themselves have changed and the tables are dropped.
void IniIndex::LineInserted(const Lines& lines, size_t header, size_t index) {
    const std::string& line = lines[index];
    if (ini::EndsBody(line)) {
        Clear();
        return;
    }
    if (index + 1 < lines.size()) {  // everything from index on moved down one line
        // A header that stood at index or below it in the document now has a number one higher.
        headers_.ForEach([index](const std::string&, size_t& line) {
            if (line >= index) ++line;
        });
        bodies_.Rekey([index](size_t line, Body& body) {
            if (line < index) return line;
            ++body.end;
            return line + 1;
        });
    }
    // header lies above index, so its number did not change. A body not yet built needs nothing,
    // as Key will read the new line with the others.
    Body* body = bodies_.Find(header);
    if (!body) return;
    body->end = index + 1;
    // If an earlier line has the same key, AddKey leaves that one as the answer.
    AddKey(lines, header, *body, index - header);
}

// Before the header table is built there is nothing to do, as the first scan will meet the new
// header. A repeated name keeps its earlier line.
void IniIndex::SectionAppended(const Lines& lines, size_t header) {
    // A body that ran to the end now ends at the appended empty line, which is the index it
    // already had as its end.
    if (headersBuilt_)
        headers_.Insert(ini::Normalize(ini::HeaderName(lines[header]), caseSensitive_), header);
}
