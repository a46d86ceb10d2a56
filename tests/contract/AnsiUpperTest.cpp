// The program's code page 1252 table against the system's upper-casing, byte by byte, and the
// table's own documented cases and conversions.
#include <gtest/gtest.h>

#include "contract/ContractEnv.h"
#include "text/AnsiText.h"

namespace {

TEST(AnsiUpperContract, SystemUpperCasesEveryByteLikeTheTable) {
    ContractEnv env = MakeContractEnv();
    std::string all;
    for (int i = 1; i < 256; ++i) all += static_cast<char>(i);  // a zero would end the text
    const std::string system = env.machine->System().AnsiUpperCase(all);
    ASSERT_EQ(all.size(), system.size());
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(AnsiUpperChar(all[i])),
                  static_cast<unsigned char>(system[i]))
            << "byte 0x" << std::hex << static_cast<int>(static_cast<unsigned char>(all[i]));
    EXPECT_EQ(AnsiUpperCase(all), system);
}

TEST(AnsiText, UpperCaseTableFollowsCodePage1252) {
    struct Case {
        unsigned char in, out;
    } cases[] = {
        {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'0', '0'}, {0xE4, 0xC4} /* ä */, {0xFC, 0xDC} /* ü */,
        {0xE0, 0xC0}, {0xFE, 0xDE}, {0xF7, 0xF7} /* ÷ */, {0xDF, 0xDF} /* ß */,
        {0xB5, 0xB5} /* µ */, {0x83, 0x83} /* ƒ */, {0x9A, 0x8A} /* š */, {0x9C, 0x8C} /* œ */,
        {0x9E, 0x8E} /* ž */, {0xFF, 0x9F} /* ÿ */, {0xC4, 0xC4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(c.in))))
            << std::hex << int(c.in);
    EXPECT_EQ("GR\xDC\xDF" "E 1", AnsiUpperCase("gr\xFC\xDF" "e 1"));
}

TEST(AnsiText, Utf8ConversionRoundTripsEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(all, Utf8ToAnsi(AnsiToUtf8(all)));
    EXPECT_EQ("\xE2\x82\xAC \xC3\xBC \xE2\x80\x93 \xC5\xB8", AnsiToUtf8("\x80 \xFC \x96 \x9F"));
    EXPECT_EQ("\x80\xFC\x96", Utf8ToAnsi("\xE2\x82\xAC\xC3\xBC\xE2\x80\x93"));
}

TEST(AnsiText, Utf8OutsideTheCodePageBecomesQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* ansi;
    } cases[] = {
        {"\xCE\xA9", "?"},                 // Greek omega
        {"\xF0\x9F\x98\x80x", "?x"},       // outside the basic plane
        {"a\xC3", "a?"},                   // cut short
        {"\xC3(", "?("},                   // bad continuation
        {"\xC0\xAF", "??"},                // overlong slash
        {"\xFF", "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.ansi, Utf8ToAnsi(c.utf8)) << c.utf8;
}

}  // namespace
