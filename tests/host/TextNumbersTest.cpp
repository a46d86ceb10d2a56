// Decimal text of numbers, and that it reads back.
#include <gtest/gtest.h>

#include <climits>

#include "text/TextLines.h"

TEST(TextNumbers, DecimalText) {
    const struct {
        long long value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-3, "-3"}, {4294967295LL, "4294967295"},
                 {LLONG_MAX, "9223372036854775807"}, {LLONG_MIN, "-9223372036854775808"}};
    for (const auto& c : cases) EXPECT_EQ(text::DecimalText(c.value), c.text) << c.value;
    for (int value : {INT_MIN, -1, 0, 123456, INT_MAX}) {
        int back = 0;
        EXPECT_TRUE(text::ParseInt32(text::DecimalText(value), back));
        EXPECT_EQ(back, value);
    }
}
