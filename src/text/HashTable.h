// A small hash table with open addressing, for the few lookups the programs make by name or by
// line. The library's node-based tables bring their rehash policy, prime list and node code into
// every program that uses one; this is a vector of slots, at most half full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace text {

// FNV-1a with a final mix, so that the low bits that pick a slot depend on every byte. Each byte
// is read through map when one is given (the INI index hashes keys as upper case that way).
inline uint32_t HashBytes(const unsigned char* data, size_t size, const unsigned char* map = nullptr) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ (map ? map[data[i]] : data[i])) * 16777619u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    return h ^ (h >> 16);
}

struct StringHash {
    size_t operator()(const std::string& text) const {
        return HashBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
};

// Fibonacci hashing: neighbouring numbers land far apart.
struct NumberHash {
    size_t operator()(size_t n) const {
        return static_cast<size_t>((static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ull) >> 32);
    }
};

template <typename Key, typename Value, typename Hash>
class HashTable {
public:
    // The value under key, or null. Valid until the next insertion.
    Value* Find(const Key& key) {
        const size_t i = Place(key);
        return i == None ? nullptr : &slots_[i].value;
    }
    const Value* Find(const Key& key) const {
        const size_t i = Place(key);
        return i == None ? nullptr : &slots_[i].value;
    }

    // The value under key, inserted unless the key was there (an existing value is kept);
    // second tells whether it was inserted.
    std::pair<Value*, bool> Insert(Key key, Value value) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Home(key);
        for (; slots_[i].used; i = (i + 1) & Mask())
            if (slots_[i].key == key) return {&slots_[i].value, false};
        slots_[i] = Slot{std::move(key), std::move(value), true};
        ++used_;
        return {&slots_[i].value, true};
    }

    void Erase(const Key& key) {
        size_t i = Place(key);
        if (i == None) return;
        // Later slots of the same run move back into the hole unless their home lies after it,
        // so that no search stops early at an empty slot.
        for (size_t j = (i + 1) & Mask(); slots_[j].used; j = (j + 1) & Mask()) {
            const size_t home = Home(slots_[j].key);
            if (((j - home) & Mask()) >= ((j - i) & Mask())) {
                slots_[i] = std::move(slots_[j]);
                i = j;
            }
        }
        slots_[i] = Slot{};
        --used_;
    }

    void Clear() {
        slots_.clear();
        used_ = 0;
    }

    template <typename F>
    void ForEach(F f) {
        for (Slot& slot : slots_)
            if (slot.used) f(slot.key, slot.value);
    }

    // Every entry under the key f(key, value) returns; f may change the value. Keys decide
    // places, so the table is built anew.
    template <typename F>
    void Rekey(F f) {
        std::vector<Slot> old(slots_.size());
        old.swap(slots_);
        used_ = 0;
        for (Slot& slot : old)
            if (slot.used) {
                Key key = f(slot.key, slot.value);
                Insert(std::move(key), std::move(slot.value));
            }
    }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };

    static constexpr size_t None = ~size_t(0);

    // The slot holding key, or None.
    size_t Place(const Key& key) const {
        if (slots_.empty()) return None;
        for (size_t i = Home(key);; i = (i + 1) & Mask()) {
            if (!slots_[i].used) return None;
            if (slots_[i].key == key) return i;
        }
    }
    size_t Mask() const { return slots_.size() - 1; }
    size_t Home(const Key& key) const { return Hash()(key) & Mask(); }

    void Grow() {
        std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
        old.swap(slots_);
        used_ = 0;
        for (Slot& slot : old)
            if (slot.used) Insert(std::move(slot.key), std::move(slot.value));
    }

    std::vector<Slot> slots_;  // a power of two in size
    size_t used_ = 0;
};

// Names looked up by themselves. A table to numbers, so that the programs carry one copy of the
// code for names (the INI's section table is one too); the numbers are left 0.
class NameSet {
public:
    bool Contains(const std::string& name) const { return names_.Find(name) != nullptr; }
    // True when the name was new.
    bool Insert(std::string name) { return names_.Insert(std::move(name), 0).second; }

private:
    HashTable<std::string, size_t, StringHash> names_;
};

}  // namespace text
