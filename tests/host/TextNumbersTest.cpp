// Decimal text of numbers, and that it reads back.
#include <gtest/gtest.h>

#include <climits>

#include "text/TextLines.h"

// Checks text::DecimalText against written-out texts and by reading them back with
// text::ParseInt32, and text::CountLines against the size of what text::SplitLines returns.
TEST(TextNumbers, DecimalText) {
    const struct {
        long long value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-3, "-3"}, {4294967295LL, "4294967295"},
                 {LLONG_MAX, "9223372036854775807"}, {LLONG_MIN, "-9223372036854775808"}};
    // LLONG_MIN has no positive counterpart in long long, so negating a value before taking its
    // digits would overflow there.
    for (const auto& c : cases) EXPECT_EQ(text::DecimalText(c.value), c.text) << c.value;
    for (int value : {INT_MIN, -1, 0, 123456, INT_MAX}) {
        int back = 0;
        EXPECT_TRUE(text::ParseInt32(text::DecimalText(value), back));
        EXPECT_EQ(back, value);
    }
}

// Counting lines gives what splitting gives, whatever the line ends.
TEST(TextLines, CountLinesAgreesWithSplitLines) {
    // The length 6 takes in both NULs, the one after x and the one that ends the literal.
    const std::string cases[] = {"", "a", "a\r\n", "a\r\nb", "\r\r\n\n\r", "a\n\rb", std::string("x\0y\nz", 6),
                                 "\n\n\n", "a\rb\r\nc\nd"};
    for (const std::string& text : cases)
        for (bool nul : {false, true})
            for (bool lfCr : {false, true})
                EXPECT_EQ(text::CountLines(text.data(), text.size(), nul, lfCr),
                          text::SplitLines(text, nul, lfCr).size())
                    << ::testing::PrintToString(text) << nul << lfCr;
}
