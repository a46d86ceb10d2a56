/*
 * Checks a callable wrapper through two helpers that take it by value: Apply calls it with a
 * string and IsSet converts it to bool. Lambdas, a plain function and std::function objects all
 * pass through the same parameter types.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "text/FunctionRef.h"

namespace {

int Length(const std::string& text) { return static_cast<int>(text.size()); }

int Apply(text::FunctionRef<int(const std::string&)> f, const std::string& text) { return f(text); }

bool IsSet(text::FunctionRef<void()> f) { return static_cast<bool>(f); }

}  // namespace

TEST(FunctionRef, CallsWhatItWasGivenAndTellsAnEmptyHandler) {
    int base = 10;
    EXPECT_EQ(Apply([&base](const std::string& s) { return base + static_cast<int>(s.size()); }, "abc"), 13);
    // The callable is referred to, not copied: its own state moves on.
    auto counter = [calls = 0](const std::string& s) mutable { return ++calls * 100 + static_cast<int>(s.size()); };
    EXPECT_EQ(Apply(counter, "ab"), 102);
    // A copied counter would start at 0 again and give 102; 2 * 100 + 2 shows that the first call
    // raised the caller's own count.
    EXPECT_EQ(Apply(counter, "ab"), 202);
    EXPECT_EQ(counter(""), 300);
    EXPECT_EQ(Apply(Length, "abcd"), 4);

    const std::function<int(const std::string&)> function = [](const std::string& s) { return -static_cast<int>(s.size()); };
    EXPECT_EQ(Apply(function, "abcde"), -5);

    EXPECT_FALSE(IsSet({}));
    // An empty std::function is an object too, yet it has to read as unset, just like {}.
    EXPECT_FALSE(IsSet(std::function<void()>()));
    EXPECT_TRUE(IsSet(std::function<void()>([] {})));
    EXPECT_TRUE(IsSet([] {}));
}
