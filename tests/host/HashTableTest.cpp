// The open-addressing table against the library's map, under hashes that crowd the slots: the
// removal's moving back of later entries and the wrap at the end of the slots are where it can go
// wrong.
#include "text/HashTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>

namespace {

// Hashes run from 13 to 17 only: keys 0, 5 and 10 all give 13.
struct Crowding {  // few homes, many collisions, runs that wrap past the last slot
    size_t operator()(size_t n) const { return n % 5 + 13; }
};
struct Identity {
    size_t operator()(size_t n) const { return n; }
};

// Runs the same random steps on the table and on the model, comparing them after each step. The
// fixed seed makes a failing step repeatable.
template <typename Hash>
void AgreesWithMap(unsigned seed) {
    text::HashTable<size_t, int, Hash> table;
    std::unordered_map<size_t, int> model;
    std::mt19937 random(seed);
    for (int step = 0; step < 20000; ++step) {
        const size_t key = random() % 64;
        switch (random() % 4) {
        case 0:
        case 1: {
            const int value = static_cast<int>(random() % 1000);
            // A key already present keeps its old value in both maps, so `at` must point to that
            // value and not to the one just passed.
            const auto [at, inserted] = table.Insert(key, value);
            const auto [it, modelInserted] = model.emplace(key, value);
            ASSERT_EQ(inserted, modelInserted) << "step " << step;
            ASSERT_EQ(*at, it->second) << "step " << step;
            break;
        }
        case 2:
            table.Erase(key);
            model.erase(key);
            break;
        default:
            // About one step in 200, so some 100 times per run. The shift is one-to-one (29 stays,
            // 30 becomes 31, 31 becomes 32), so no two entries merge, though a new key may equal a
            // neighbour's old one.
            if (random() % 50 == 0) {  // every key from 30 on one higher, values marked
                table.Rekey([](size_t k, int& v) {
                    if (k < 30) return k;
                    v += 1000;
                    return k + 1;
                });
                std::unordered_map<size_t, int> moved;
                for (const auto& [k, v] : model) moved.emplace(k < 30 ? k : k + 1, k < 30 ? v : v + 1000);
                model.swap(moved);
            }
        }
        // Absent keys are looked up as well, so an erased entry that can still be found fails
        // here. Repeated shifts can carry keys past 65; those are compared only by the ForEach
        // below.
        for (size_t k = 0; k < 66; ++k) {
            const int* found = table.Find(k);
            const auto it = model.find(k);
            ASSERT_EQ(found != nullptr, it != model.end()) << "key " << k << " at step " << step;
            if (found) ASSERT_EQ(*found, it->second) << "key " << k << " at step " << step;
        }
    }
    size_t count = 0;
    // at() throws for a key the model lacks, and the count shows up lost entries.
    table.ForEach([&](size_t k, int& v) {
        ++count;
        EXPECT_EQ(model.at(k), v);
    });
    EXPECT_EQ(count, model.size());
}

TEST(HashTable, AgreesWithTheLibrarysMapUnderCrowdedAndPlainHashes) {
    AgreesWithMap<Crowding>(1);
    AgreesWithMap<Identity>(2);
    AgreesWithMap<text::NumberHash>(3);
}

TEST(HashTable, StringKeysKeepTheFirstValueAndSurviveGrowth) {
    text::HashTable<std::string, size_t, text::StringHash> table;
    for (size_t i = 0; i < 5000; ++i) EXPECT_TRUE(table.Insert("key" + std::to_string(i), i).second);
    // The loop below still expects 17 here, so the 99 must be dropped.
    EXPECT_FALSE(table.Insert("key17", 99).second);
    for (size_t i = 0; i < 5000; ++i) {
        const size_t* found = table.Find("key" + std::to_string(i));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, i);
    }
    EXPECT_EQ(table.Find("key5000"), nullptr);
    table.Clear();
    EXPECT_EQ(table.Find("key17"), nullptr);
    // True only if Clear forgot the key and left the table usable.
    EXPECT_TRUE(table.Insert("key17", 1).second);
}

}  // namespace
