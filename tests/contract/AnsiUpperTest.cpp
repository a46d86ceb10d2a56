// Names compare as Windows compares them: the program's upper-case table against the system's,
// on letters of many scripts and the whole basic plane, and in the file system itself.
#include <gtest/gtest.h>

#include <cstdio>

#include "contract/ContractEnv.h"
#include "text/AnsiText.h"

namespace {

struct UpperCase {
    const char* in;
    const char* out;
};

// ß has no upper case of one character, İ is upper case already. The system keeps a letter whose
// upper case has another lower case: the dotless ı and the long ſ (which would fold onto ASCII),
// the micro sign µ, the final sigma ς. ÿ, whose upper case code page 1252 lacks, has one.
const UpperCase kCases[] = {
    {"straße", "STRAßE"},
    {"ı i İ I", "ı I İ I"},
    {"ſ", "ſ"},
    {"µ ÿ ǅ", "µ Ÿ ǅ"},
    {"äöü àéîõ ç ñ ø å æ œ š ž þ ð", "ÄÖÜ ÀÉÎÕ Ç Ñ Ø Å Æ Œ Š Ž Þ Ð"},
    {"€ ‚ „ … † ‡ ‰ ‹ ‘ ’ “ ” • – — ™ › ¡ ¿ × ÷", "€ ‚ „ … † ‡ ‰ ‹ ‘ ’ “ ” • – — ™ › ¡ ¿ × ÷"},
    {"κάσσα ΐ ς ω", "ΚΆΣΣΑ ΐ ς Ω"},
    {"łukasz żółć ř ş ğ", "ŁUKASZ ŻÓŁĆ Ř Ş Ğ"},
    {"журнал ё ї ґ", "ЖУРНАЛ Ё Ї Ґ"},
    {"收银 ａｂ", "收银 ＡＢ"},
    {"😀x", "😀X"},
};

TEST(AnsiUpperContract, SystemUpperCasesLettersOfEveryScriptLikeTheTable) {
    ContractEnv env = MakeContractEnv();
    for (const UpperCase& c : kCases) {
        EXPECT_EQ(c.out, AnsiUpperCase(c.in)) << c.in;
        EXPECT_EQ(c.out, env.machine->System().AnsiUpperCase(c.in)) << c.in << " (" << env.backendName << ")";
    }
}

TEST(AnsiUpperContract, SystemAndTableAgreeOnTheWholeBasicPlane) {
    ContractEnv env = MakeContractEnv();
    std::string all;
    for (uint32_t cp = 1; cp < 0x10000; ++cp)
        if (cp < 0xD800 || cp >= 0xE000) AppendUtf8(all, cp);
    const std::string system = env.machine->System().AnsiUpperCase(all);
    const std::string table = AnsiUpperCase(all);
    if (system == table) return;
    // Name the characters that differ.
    size_t a = 0, b = 0, i = 0;
    int differing = 0;
    while (a < table.size() && b < system.size() && i < all.size()) {
        uint32_t ours = 0, theirs = 0, in = 0;
        NextChar(table, a, ours);
        NextChar(system, b, theirs);
        NextChar(all, i, in);
        if (ours != theirs && ++differing <= 20) {
            char text[64];
            std::snprintf(text, sizeof text, "U+%04X: table U+%04X, system U+%04X", in, ours, theirs);
            ADD_FAILURE() << text << " (" << env.backendName << ")";
        }
    }
    EXPECT_EQ(0, differing);
}

TEST(AnsiUpperContract, FileSystemFindsANameByTheTablesUpperCase) {
    ContractEnv env = MakeContractEnv();
    platform::IFiles& files = env.machine->Files();
    const std::string names[] = {"straße ä", "κάσσα ω", "журнал ё", "łódź ş ğ", "dotless ı"};
    for (const std::string& name : names) {
        const std::string path = env.scratchDir + name + ".txt";
        platform::WriteWholeFile(files, path, name);
        EXPECT_TRUE(files.FileExists(env.scratchDir + AnsiUpperCase(name) + ".TXT")) << name;
    }
    // No folding beyond one character for one: ß is no "SS", ı no "I" and no "i".
    EXPECT_FALSE(files.FileExists(env.scratchDir + "STRASSE Ä.TXT"));
    EXPECT_FALSE(files.FileExists(env.scratchDir + "DOTLESS I.TXT"));
    EXPECT_FALSE(files.FileExists(env.scratchDir + "dotless i.txt"));
}

TEST(AnsiText, CodePageConversionRoundTripsEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(all, Utf8ToAnsi(AnsiToUtf8(all)));
    EXPECT_EQ("€ ü – Ÿ", AnsiToUtf8("\x80 \xFC \x96 \x9F"));
    EXPECT_EQ("\x80\xFC\x96", Utf8ToAnsi("€ü–"));
}

TEST(AnsiText, TextOutsideTheCodePageIsNotExactAndBrokenBytesStay) {
    struct Case {
        const char* utf8;
        const char* ansi;
    } cases[] = {
        {"Ω", "?"},           // Greek omega
        {"😀x", "?x"},        // outside the basic plane
        {"a\xC3", "a?"},      // cut short
        {"\xC3(", "?("},      // bad continuation
        {"\xC0\xAF", "??"},   // overlong slash
        {"\xED\xA0\x80", "???"},  // a surrogate
        {"\xFF", "?"},
    };
    for (const auto& c : cases) {
        std::string ansi;
        EXPECT_FALSE(ExactAnsi(c.utf8, ansi)) << c.utf8;
        EXPECT_EQ(c.ansi, ansi) << c.utf8;
    }
    std::string ansi;
    EXPECT_TRUE(ExactAnsi("Grüße €", ansi));
    EXPECT_EQ("Gr\xFC\xDF" "e \x80", ansi);
    // Broken bytes are left alone by the upper case, the letters around them are not.
    EXPECT_EQ("A\xFF" "B\xC3", AnsiUpperCase("a\xFF" "b\xC3"));
}

TEST(AnsiText, MarkedAndUnmarkedTextBecomesUtf8AndFileTextChoosesTheForm) {
    struct Case {
        std::string bytes;
        bool marked;
        const char* utf8;
    } cases[] = {
        {"K\xE4sse", false, "Kässe"},
        {"\xEF\xBB\xBF" "C:\\Łódź", true, "C:\\Łódź"},
        {std::string("\xFF\xFE" "C\0:\0\\\0A\x01\x3D\xD8\x00\xDE", 14), true, "C:\\Ł😀"},
        {std::string("\xFE\xFF\x04\x16\x00x", 6), true, "Жx"},
        {std::string("\xFF\xFE\x00\xD8", 4), true, "\xEF\xBF\xBD"},  // half a pair
        {"\xEF\xBB\xBF" "a\xFF", true, "a\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        std::string text = c.bytes;
        EXPECT_EQ(c.marked, MarkedTextToUtf8(text)) << c.utf8;
        EXPECT_EQ(c.utf8, text);
    }
    EXPECT_EQ("K\xE4sse\r\n", FileText("Kässe\r\n"));
    EXPECT_EQ("\xEF\xBB\xBF" "Κάσσα\r\n", FileText("Κάσσα\r\n"));
    for (const char* text : {"Kässe", "Κάσσα 收银", ""}) {
        std::string back = FileText(text);
        MarkedTextToUtf8(back);
        EXPECT_EQ(text, back);
    }
}

}  // namespace
