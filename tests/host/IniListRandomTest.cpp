// TIniList against a plain line-scanning model of the same rules, on random documents and random
// sequences of reads, writes and erases: the lookup tables must never change an answer.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IniListScanModel.h"
#include "script/IniList.h"

namespace {

using Lines = std::vector<std::string>;
using ini_model::ScanModel;

// 'A' with two dots and other letters of the upper half, in both cases.
const std::vector<std::string> SectionNames = {
    "Dateien", "DATEIEN", "dateien", "Änderung", "äNDERUNG", "änderung", "Ordner",
    "", "a=b", "a:b", "S", "s", "šÿ", "ŠŸ", "a]b", "x] ", "[",
};
// Besides plain keys these hold the awkward ones: "" matches body lines without a separator, "a=b"
// is cut to "a" when its line is read back, and "[T]" turns the written line into a header.
const std::vector<std::string> Keys = {
    "Name", "name", "NAME", "Name ", " Name", "  Name", "äx", "ÄX", "Äx", "k", "K",
    "",     "a:b",  "a=b",  "[T]",   ";c",    "Zahl", "über", "ÜBER", "ß",
    "[",    "e",
};
// The numbers sit on both sides of the 32-bit limits; "000000000000012" has more than ten digits
// but is still 12 once its leading zeros are gone.
const std::vector<std::string> Values = {
    "", "1", "0", " 1", "1 ", "42", "-7", " 42", "$1F", "$ff", "42 ", "4x", "a=b", "a:b", "x",
    "2147483647", "2147483648", "-2147483648", "$FFFFFFFF", "$100000000", "true", "+3", "-",
    "000000000000012",
};

// "=" stands twice, so two picks in six choose the usual separator.
const std::vector<char> Separators = {'=', '=', ':', 'e', '[', ' '};

class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}
    // Yields 0 to n - 1, and 0 for n = 0; Pick therefore needs a non-empty vector. The plain
    // modulo on std::mt19937 does not depend on the standard library in use, which the std
    // distributions do not promise, so a seed reported on failure can be replayed.
    size_t Below(size_t n) { return n ? rng_() % n : 0; }
    bool Chance(unsigned percent) { return Below(100) < percent; }
    template <class T>
    const T& Pick(const std::vector<T>& v) { return v[Below(v.size())]; }

    std::string Line() {
        const std::string& name = Pick(SectionNames);
        const std::string& key = Pick(Keys);
        const std::string& value = Pick(Values);
        // Headers of the plain form get 3 cases in 20, and "key=value" the 7 cases from 13 to 19;
        // the rest are rarer shapes, such as a header with a blank before or after it.
        switch (Below(20)) {
        case 0: case 1: case 2: return "[" + name + "]";
        case 3: return "[" + name + "] ";
        case 4: return " [" + name + "]";
        case 5: return Chance(50) ? "[" + name : Chance(50) ? "[]" : "[";
        case 6: return "";
        case 7: return Chance(50) ? "   " : "\t";
        case 8: return ";" + key + "=" + value;
        case 9: return key + " = " + value;
        case 10: return "  " + key + "=" + value;
        case 11: return key;
        case 12: return key + ":" + value;
        default: return key + "=" + value;
        }
    }
    Lines Document() {
        Lines lines;
        if (Chance(3)) return lines;
        size_t n = Below(60);
        for (size_t i = 0; i < n; ++i) lines.push_back(Line());
        return lines;
    }

private:
    std::mt19937 rng_;
};

std::string Show(const Lines& lines) {
    std::string s;
    for (const auto& l : lines) s += "  |" + l + "|\n";
    return s;
}

void RunSequence(uint32_t seed, int operations) {
    Generator gen(seed);
    TIniList doc;
    ScanModel model;
    Lines start = gen.Document();
    // In about 5 runs of 100 both sides keep their fresh state, the single line "; NoTitle".
    if (!gen.Chance(5)) {
        doc.SetLines(start);
        model.lines = start;
    }
    for (int op = 0; op < operations; ++op) {
        const std::string& section = gen.Pick(SectionNames);
        const std::string& key = gen.Pick(Keys);
        const std::string& value = gen.Pick(Values);
        // Streamed into an assertion, this runs just when the assertion fails, so the whole
        // document is not turned into text on every operation.
        auto where = [&] {
            return "seed " + std::to_string(seed) + " op " + std::to_string(op) + " [" + section +
                   "] " + key + "=" + value + "\n" + Show(model.lines);
        };
        switch (gen.Below(16)) {
        case 0: case 1: case 2:
            ASSERT_EQ(model.ReadString(section, key, "?"), doc.ReadString(section, key, "?")) << where();
            break;
        case 3:
            ASSERT_EQ(model.ReadInteger(section, key, -99), doc.ReadInteger(section, key, -99)) << where();
            break;
        case 4: {
            bool d = gen.Chance(50);
            ASSERT_EQ(model.ReadBool(section, key, d), doc.ReadBool(section, key, d)) << where();
            break;
        }
        case 5: {
            // The old entry shows whether a call cleared the target or left it alone.
            Lines a{"alt"}, b{"alt"};
            bool target = !gen.Chance(5);
            model.ReadSection(section, target ? &a : nullptr);
            doc.ReadSection(section, target ? &b : nullptr);
            ASSERT_EQ(a, b) << where();
            break;
        }
        case 6: {
            Lines a{"alt"}, b{"alt"};
            model.ReadSections(&a);
            doc.ReadSections(&b);
            ASSERT_EQ(a, b) << where();
            break;
        }
        case 7: {
            ASSERT_EQ(model.FindSection(section), doc.FindSection(section)) << where();
            // The start runs from -1 to one past the line count: with 4 lines, from -1 to 5. Each
            // side gets its own copy because FindKeyFrom moves it.
            int s1 = static_cast<int>(gen.Below(model.lines.size() + 3)) - 1, s2 = s1;
            ASSERT_EQ(model.FindKeyFrom(s1, key), doc.FindKeyFrom(s2, key)) << where();
            ASSERT_EQ(s1, s2) << where();
            break;
        }
        case 8: case 9: case 10: case 11:
            model.WriteString(section, key, value);
            doc.WriteString(section, key, value);
            break;
        case 12: {
            bool v = gen.Chance(50);
            model.WriteString(section, key, v ? "1" : "0");
            doc.WriteBool(section, key, v);
            break;
        }
        case 13:
            model.EraseSection(section);
            doc.EraseSection(section);
            break;
        case 14:
            // The lines stay the same here, so lookup tables built for the other setting would
            // show up as wrong answers in later reads.
            model.caseSensitive = doc.CaseSensitive = !doc.CaseSensitive;
            break;
        case 15:
            // A letter as separator makes a key's letters decide where its line splits; "[" makes
            // a write of an empty key a header line.
            if (gen.Chance(20)) model.sep = doc.Separator = gen.Pick(Separators);
            else if (gen.Chance(10)) {
                Lines fresh = gen.Document();
                model.lines = fresh;
                doc.SetLines(fresh);
            }
            break;
        }
        // Compared after reads too: a lookup must not change the lines.
        ASSERT_EQ(model.lines, doc.GetLines()) << where();
    }
}

TEST(IniListRandom, AnswersAsAPlainScanDoes) {
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        RunSequence(seed, 150);
        // A failed ASSERT inside RunSequence returns just from that function, so without this
        // check the loop would go on with the next seed.
        if (HasFatalFailure()) return;
    }
}

// Long runs on one document let writes pile up in few sections, so inserts shift many tables.
TEST(IniListRandom, LongSequencesKeepTheTablesInStep) {
    for (uint32_t seed = 100001; seed <= 100050; ++seed) {
        RunSequence(seed, 3000);
        if (HasFatalFailure()) return;
    }
}

TEST(IniListRandom, SetTextSplitsAsTheModelDoes) {
    const char alphabet[] = {'a', '=', '[', ']', ' ', '\r', '\n', '\0', '\xE4'};
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Takes 0 to 23 characters from an alphabet of nine, three of them CR, LF and NUL, so that
        // these meet in many orders.
        for (size_t n = rng() % 24; n > 0; --n) text += alphabet[rng() % sizeof alphabet];
        TIniList doc;
        doc.SetText(text);
        ASSERT_EQ(ini_model::SplitText(text), doc.GetLines()) << testing::PrintToString(text);
    }
}

}  // namespace
