// TIniList in memory: line rules, reads, writes, erases and the letters of names.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script/IniList.h"

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

namespace {

TIniList Doc(Lines lines) {
    TIniList doc;
    doc.SetLines(std::move(lines));
    return doc;
}

// A script full of the cases the rules single out; 'A' is the umlaut Ä, 'a' is ä.
const Lines ScriptLines = {
    "; NoTitle",
    "[ProgInfos]",
    "Name=Demo",
    "Version = 2.0",
    "  Eingerueckt=x",
    "Leer=",
    "Ohne",
    "K=a=b",
    "Zahl=42",
    "Minus=-7",
    "Vorblanks=   42",
    "Hex=$1F",
    "Nachblank=42 ",
    "Vierx=4x",
    "Max=2147483647",
    "Min=-2147483648",
    "Zugross=2147483648",
    "Zuklein=-2147483649",
    "HexMax=$FFFFFFFF",
    "HexZugross=$100000000",
    "Plus=+5",
    "Dollar=$",
    "NurMinus=-",
    "MinusHex=-$1F",
    "Eins=1",
    "Null=0",
    "EinsBlank= 1",
    "EinsNachblank=1 ",
    "Wahr=true",
    "Änderung=groß",
    "; Kommentar=c",
    "   ",
    "NachBlanks=weiter",
    "",
    "Verloren=1",
    "[Dateien]",
    "a=1",
    "[PROGINFOS]",
    "Name=Zweite",
    "[Kopf] ",
    "Key=v",
    " [Eingerueckt]",
    "[]",
    "Leer=name",
};

TEST(IniList, FreshDocument) {
    TIniList doc;
    EXPECT_THAT(doc.GetLines(), ElementsAre("; NoTitle"));
    EXPECT_EQ('=', doc.Separator);
    EXPECT_FALSE(doc.CaseSensitive);
    EXPECT_EQ("", doc.FileName);
    EXPECT_EQ("; NoTitle\r\n", doc.GetText());
}

TEST(IniList, KeyAndValueOfALineAreSplitAtTheFirstSeparatorWithoutTrimming) {
    const struct {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"Name=x", "Name", "x"},     {"Name = x", "Name ", " x"}, {"Name= x", "Name", " x"},
        {"K=a=b", "K", "a=b"},       {"K=", "K", ""},             {"K", "", ""},
        {"=v", "", "v"},             {"=", "", ""},               {"", "", ""},
        {"  Name=x", "  Name", "x"}, {"==", "", "="},
    };
    TIniList doc;
    for (const auto& c : cases) {
        EXPECT_EQ(c.key, doc.KeyOf(c.line)) << c.line;
        EXPECT_EQ(c.value, doc.ValueOf(c.line)) << c.line;
    }
    doc.Separator = ':';
    EXPECT_EQ("a=b", doc.KeyOf("a=b:c"));
    EXPECT_EQ("c", doc.ValueOf("a=b:c"));
}

TEST(IniList, ReadStringFollowsTheLiteralRules) {
    TIniList doc = Doc(ScriptLines);
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"ProgInfos", "Name", "Demo"},
        {"PROGINFOS", "NAME", "Demo"},       // any case; the first section of a name wins
        {"proginfos", "name", "Demo"},
        {"ProgInfos", "Version", "DEF"},     // its key part ends with a blank
        {"ProgInfos", "Version ", " 2.0"},
        {"ProgInfos", "Eingerueckt", "DEF"},  // the key part begins with two blanks
        {"ProgInfos", "  Eingerueckt", "x"},
        {"ProgInfos", "Leer", "DEF"},         // empty value
        {"ProgInfos", "Ohne", "DEF"},         // no separator
        {"ProgInfos", "K", "a=b"},
        {"ProgInfos", "äNDERUNG", "groß"},  // umlauts match in any case
        {"ProgInfos", "NachBlanks", "weiter"},    // a line of blanks does not end the search
        {"ProgInfos", "Verloren", "DEF"},         // an empty line does
        {"ProgInfos", "; Kommentar", "c"},
        {"ProgInfos", "Fehlt", "DEF"},
        {"Fehlt", "Name", "DEF"},
        {"Dateien", "a", "1"},
        {"Dateien", "Name", "DEF"},          // a header ends the body
        {"Kopf", "Key", "DEF"},              // trailing blank after "]": never found by name
        {"Kopf] ", "Key", "DEF"},
        {"Kopf]", "Key", "v"},               // what lies between the first and last character
        {"Eingerueckt", "Leer", "DEF"},      // an indented line is no header
        {"", "Leer", "name"},                // "[]" is the section with the empty name
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, doc.ReadString(c.section, c.key, "DEF")) << c.section << "/" << c.key;
    EXPECT_EQ(1, doc.FindSection("ProgInfos"));
    EXPECT_EQ(1, doc.FindSection("PROGINFOS"));
    EXPECT_EQ(-1, doc.FindSection("Kopf"));
}

TEST(IniList, ReadIntegerAndReadBool) {
    TIniList doc = Doc(ScriptLines);
    const struct {
        const char* key;
        int32_t expected;
    } numbers[] = {
        {"Zahl", 42},          {"Minus", -7},          {"Vorblanks", 42},
        {"Hex", 31},           {"Nachblank", -1},      {"Vierx", -1},
        {"Max", 2147483647},   {"Min", INT32_MIN},     {"Zugross", -1},
        {"Zuklein", -1},       {"HexMax", -1},         {"HexZugross", -1},
        {"Plus", 5},           {"Dollar", -1},         {"NurMinus", -1},
        {"MinusHex", -1},      {"Leer", -1},           {"Fehlt", -1},
        {"Name", -1},
    };
    for (const auto& c : numbers) EXPECT_EQ(c.expected, doc.ReadInteger("ProgInfos", c.key, -1)) << c.key;
    // HexMax is all 32 bits set, which is -1 too; tell it apart from the default.
    EXPECT_EQ(-1, doc.ReadInteger("ProgInfos", "HexMax", 5));
    EXPECT_EQ(5, doc.ReadInteger("ProgInfos", "HexZugross", 5));

    const struct {
        const char* key;
        bool whenTrueDefault, whenFalseDefault;
    } flags[] = {
        {"Eins", true, true},       {"Null", false, false},          {"EinsBlank", true, false},
        {"EinsNachblank", true, false}, {"Wahr", true, false},       {"Leer", true, false},
        {"Fehlt", true, false},
    };
    for (const auto& c : flags) {
        EXPECT_EQ(c.whenTrueDefault, doc.ReadBool("ProgInfos", c.key, true)) << c.key;
        EXPECT_EQ(c.whenFalseDefault, doc.ReadBool("ProgInfos", c.key, false)) << c.key;
    }
}

TEST(IniList, ReadSectionTrimsEachLineAndStopsAtALineOfBlanks) {
    TIniList doc = Doc(ScriptLines);
    Lines keys{"alt"};
    doc.ReadSection("PROGINFOS", &keys);
    EXPECT_THAT(keys, ElementsAre("Name", "Version ", "Eingerueckt", "Leer", "", "K", "Zahl",
                                  "Minus", "Vorblanks", "Hex", "Nachblank", "Vierx", "Max", "Min",
                                  "Zugross", "Zuklein", "HexMax", "HexZugross", "Plus", "Dollar",
                                  "NurMinus", "MinusHex", "Eins", "Null", "EinsBlank",
                                  "EinsNachblank", "Wahr", "Änderung"));

    TIniList indented = Doc({"[S]", "a=1", "  [T]", "b=2"});
    indented.ReadSection("S", &keys);
    EXPECT_THAT(keys, ElementsAre("a"));  // an indented header ends the list
}

TEST(IniList, ReadSectionLeavesTheTargetAloneWhenThereIsNothingToRead) {
    Lines keys{"alt"};
    TIniList doc = Doc(ScriptLines);
    doc.ReadSection("Fehlt", &keys);
    doc.ReadSection("Kopf", &keys);
    doc.ReadSection("ProgInfos", nullptr);
    TIniList none = Doc({});
    none.ReadSection("ProgInfos", &keys);
    none.ReadSections(&keys);
    EXPECT_THAT(keys, ElementsAre("alt"));

    TIniList emptyBody = Doc({"[S]", "", "a=1"});
    emptyBody.ReadSection("S", &keys);
    EXPECT_TRUE(keys.empty());  // a found section clears the target even when its body is empty
}

TEST(IniList, ReadSectionsListsEveryTrimmedHeaderAsStored) {
    TIniList doc = Doc(ScriptLines);
    Lines names{"alt"};
    doc.ReadSections(&names);
    EXPECT_THAT(names,
                ElementsAre("ProgInfos", "Dateien", "PROGINFOS", "Kopf", "Eingerueckt", ""));
    doc.ReadSections(nullptr);

    TIniList odd = Doc({"[", "]", "[a", "[ b ]", "\t[c]\t", "x[d]"});
    odd.ReadSections(&names);
    EXPECT_THAT(names, ElementsAre(" b ", "c"));
}

TEST(IniList, WriteStringReplacesAKeyInPlaceWithTheCallersLetters) {
    TIniList doc = Doc({"; NoTitle", "", "[Registry]", "Dateityp=A", "; c", "Beschreibung=B", "",
                        "[Ordner]", "x=1"});
    doc.WriteString("REGISTRY", "DATEITYP", "Neu");
    doc.WriteString("registry", "beschreibung", "");
    EXPECT_THAT(doc.GetLines(), ElementsAre("; NoTitle", "", "[Registry]", "DATEITYP=Neu", "; c",
                                            "beschreibung=", "", "[Ordner]", "x=1"));
}

TEST(IniList, WriteStringInsertsANewKeyWhereTheBodyEnds) {
    // Before the empty line, before a header that follows directly, or at the end of the list.
    TIniList doc = Doc({"[A]", "a=1", "", "[B]", "b=1", "[C]", "c=1"});
    doc.WriteString("A", "a2", "2");
    doc.WriteString("B", "b2", "2");
    doc.WriteString("C", "c2", "2");
    EXPECT_THAT(doc.GetLines(), ElementsAre("[A]", "a=1", "a2=2", "", "[B]", "b=1", "b2=2", "[C]",
                                            "c=1", "c2=2"));

    // A line of blanks does not end the body; the key goes below it.
    TIniList blanks = Doc({"[A]", "a=1", "  ", "b=1", "", "[B]"});
    blanks.WriteString("A", "c", "3");
    EXPECT_THAT(blanks.GetLines(), ElementsAre("[A]", "a=1", "  ", "b=1", "c=3", "", "[B]"));
}

TEST(IniList, WriteStringAddsAMissingSectionAfterAnEmptyLine) {
    TIniList doc = Doc({"[A]", "a=1"});
    doc.WriteBool("änderung", "k", false);
    doc.WriteString("ÄNDERUNG", "K", "x");
    EXPECT_THAT(doc.GetLines(), ElementsAre("[A]", "a=1", "", "[änderung]", "K=x"));

    TIniList none = Doc({});
    none.WriteString("S", "k", "v");
    EXPECT_THAT(none.GetLines(), ElementsAre("", "[S]", "k=v"));
}

TEST(IniList, OnlyTheFirstOfTwoSectionsIsReadWrittenAndErased) {
    TIniList doc = Doc({"[S]", "k=1", "", "[s]", "k=2", "j=2"});
    EXPECT_EQ("1", doc.ReadString("S", "k", ""));
    EXPECT_EQ("", doc.ReadString("S", "j", ""));
    doc.WriteString("s", "j", "3");
    EXPECT_THAT(doc.GetLines(), ElementsAre("[S]", "k=1", "j=3", "", "[s]", "k=2", "j=2"));
    doc.EraseSection("S");
    EXPECT_THAT(doc.GetLines(), ElementsAre("", "[s]", "k=2", "j=2"));
    EXPECT_EQ("2", doc.ReadString("S", "k", ""));  // now the second one is the first
}

TEST(IniList, WorkedExampleAndEraseOfItsFirstSection) {
    TIniList doc;
    doc.WriteString("Registry", "Dateityp", "A");
    doc.WriteBool("Ordner", "D:\\Demo\\", true);
    doc.WriteString("Registry", "Beschreibung", "B");
    EXPECT_THAT(doc.GetLines(), ElementsAre("; NoTitle", "", "[Registry]", "Dateityp=A",
                                            "Beschreibung=B", "", "[Ordner]", "D:\\Demo\\=1"));
    EXPECT_EQ(
        "; NoTitle\r\n\r\n[Registry]\r\nDateityp=A\r\nBeschreibung=B\r\n\r\n[Ordner]\r\n"
        "D:\\Demo\\=1\r\n",
        doc.GetText());

    doc.EraseSection("Registry");
    EXPECT_THAT(doc.GetLines(), ElementsAre("; NoTitle", "", "[Ordner]", "D:\\Demo\\=1"));
    EXPECT_TRUE(doc.ReadBool("Ordner", "d:\\demo\\", false));
}

TEST(IniList, EraseSection) {
    const struct {
        const char* name;
        Lines before;
        const char* section;
        Lines after;
    } cases[] = {
        {"missing section", {"[A]", "a=1"}, "B", {"[A]", "a=1"}},
        {"first header", {"[A]", "a=1", "", "[B]"}, "a", {"", "[B]"}},
        {"stops at an empty line", {"x", "", "[A]", "a=1", "", "b=1"}, "A", {"x", "", "b=1"}},
        {"stops at a header", {"[A]", "a=1", "[B]", "b=1"}, "A", {"[B]", "b=1"}},
        {"takes lines of blanks and comments", {"[A]", "a=1", "  ", "; c", "b=1"}, "A", {}},
        {"takes a line of blanks before", {"x=1", " \t", "[A]", "a=1"}, "A", {"x=1"}},
        {"keeps a key line before", {"x=1", "[A]", "a=1"}, "A", {"x=1"}},
        {"header with a trailing blank", {"[A] ", "a=1"}, "A", {"[A] ", "a=1"}},
    };
    for (const auto& c : cases) {
        TIniList doc = Doc(c.before);
        doc.EraseSection(c.section);
        EXPECT_EQ(c.after, doc.GetLines()) << c.name;
    }
}

TEST(IniList, CaseSensitiveComparesNamesExactly) {
    TIniList doc = Doc({"[Ab]", "Kä=1", "", "[AB]", "KÄ=2"});
    EXPECT_EQ("1", doc.ReadString("AB", "KÄ", ""));
    doc.CaseSensitive = true;
    EXPECT_EQ("2", doc.ReadString("AB", "KÄ", ""));
    EXPECT_EQ("", doc.ReadString("AB", "Kä", ""));
    EXPECT_EQ("1", doc.ReadString("Ab", "Kä", ""));
    doc.WriteString("ab", "k", "3");
    EXPECT_EQ("[ab]", doc.GetLines()[6]);  // no match: a new section
    doc.CaseSensitive = false;
    EXPECT_EQ("", doc.ReadString("ab", "k", ""));  // the first header wins again
    EXPECT_EQ(0, doc.FindSection("ab"));
}

TEST(IniList, SeparatorCanBeChanged) {
    TIniList doc = Doc({"[S]", "a=b:c", "d:e"});
    EXPECT_EQ("b:c", doc.ReadString("S", "a", ""));
    doc.Separator = ':';
    EXPECT_EQ("c", doc.ReadString("S", "a=b", ""));
    EXPECT_EQ("e", doc.ReadString("S", "d", ""));
    EXPECT_EQ("", doc.ReadString("S", "a", ""));
    doc.WriteString("S", "f", "g");
    EXPECT_THAT(doc.GetLines(), ElementsAre("[S]", "a=b:c", "d:e", "f:g"));
}

// The key search looks at body lines only, so a write of an empty key (which matches every
// line without separator) can never overwrite the empty line or the header that ends the body.
TEST(IniList, AnEmptyKeyNeverTakesTheLineThatEndsTheBody) {
    TIniList doc = Doc({"[A]", "a=1", "[B]", "b=2", "", "[C]", "c=3"});
    EXPECT_EQ("", doc.ReadString("A", "", ""));
    doc.WriteString("A", "", "x");
    doc.WriteString("B", "", "y");
    EXPECT_THAT(doc.GetLines(),
                ElementsAre("[A]", "a=1", "=x", "[B]", "b=2", "=y", "", "[C]", "c=3"));
    EXPECT_EQ("x", doc.ReadString("A", "", ""));
    EXPECT_EQ("2", doc.ReadString("B", "b", ""));

    // A line without separator in the body has the empty key and is found under it.
    TIniList comment = Doc({"[A]", "; Kommentar", "a=1"});
    comment.WriteString("A", "", "v");
    EXPECT_THAT(comment.GetLines(), ElementsAre("[A]", "=v", "a=1"));
}

TEST(IniList, KeysHoldingTheSeparatorOrABracket) {
    // A key with the separator in it is written, but its line has a shorter key, so a second
    // write adds another line; a key beginning with "[" makes its line a header.
    TIniList doc = Doc({"[S]", "a=1"});
    doc.WriteString("S", "k=x", "1");
    doc.WriteString("S", "k=x", "2");
    EXPECT_THAT(doc.GetLines(), ElementsAre("[S]", "a=1", "k=x=1", "k=x=2"));
    EXPECT_EQ("x=1", doc.ReadString("S", "k", ""));
    doc.WriteString("S", "[T]", "1");
    doc.WriteString("S", "b", "2");
    EXPECT_THAT(doc.GetLines(), ElementsAre("[S]", "a=1", "k=x=1", "k=x=2", "b=2", "[T]=1"));
    EXPECT_EQ(5, doc.FindSection("T]="));
}

// Reads between writes: every write that moves lines must leave later lookups right.
TEST(IniList, LookupsStayRightWhileWritesMoveLines) {
    TIniList doc = Doc({"[A]", "a=1", "", "[B]", "b=1", "[C]", "c=1", "", "[B]", "b=2"});
    EXPECT_EQ("1", doc.ReadString("B", "b", ""));
    EXPECT_EQ("1", doc.ReadString("C", "c", ""));
    for (int i = 0; i < 50; ++i) doc.WriteString("A", "n" + std::to_string(i), "x");
    doc.WriteString("B", "b2", "2");
    doc.WriteString("C", "C", "neu");
    EXPECT_EQ(53, doc.FindSection("B"));
    EXPECT_EQ("1", doc.ReadString("B", "b", ""));
    EXPECT_EQ("2", doc.ReadString("B", "B2", ""));
    EXPECT_EQ("neu", doc.ReadString("c", "c", ""));
    EXPECT_EQ("x", doc.ReadString("A", "n49", ""));
    doc.EraseSection("A");
    EXPECT_EQ(1, doc.FindSection("B"));  // below the empty line that ended [A]
    EXPECT_EQ("1", doc.ReadString("B", "b", ""));
    doc.EraseSection("B");
    EXPECT_EQ("2", doc.ReadString("B", "b", ""));  // the second [B] is now the first
    EXPECT_THAT(doc.GetLines(), ElementsAre("[C]", "C=neu", "", "[B]", "b=2"));
}

TEST(IniList, FindKeyFromReportsWhereTheScanStopped) {
    TIniList doc = Doc({"[A]", "a=1", "b=2", "", "[B]", "c=3"});
    const struct {
        int start;
        const char* key;
        int found, stop;
    } cases[] = {
        {0, "B", 2, 2},  {0, "c", -1, 3}, {1, "b", 2, 2}, {2, "a", -1, 3},
        {4, "c", 5, 5},  {4, "x", -1, 6}, {5, "c", -1, 6}, {-1, "a", -1, -1},
        {6, "c", -1, 7},  // a start past the last line still moves on by one
    };
    for (const auto& c : cases) {
        int start = c.start;
        EXPECT_EQ(c.found, doc.FindKeyFrom(start, c.key)) << c.start << " " << c.key;
        EXPECT_EQ(c.stop, start) << c.start << " " << c.key;
    }
}

TEST(IniList, SetTextSplitsLinesAsLoadDoes) {
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\rb\r", {"a", "b"}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {std::string("\0a", 2), {}},
        {std::string("a\r\n\0b", 5), {"a"}},
    };
    for (const auto& c : cases) {
        TIniList doc;
        doc.SetText(c.text);
        EXPECT_EQ(c.lines, doc.GetLines()) << testing::PrintToString(c.text);
    }
}

}  // namespace
