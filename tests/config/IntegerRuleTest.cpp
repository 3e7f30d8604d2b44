/*
 * Checks how text becomes an int32_t: blanks in front are skipped, a sign is allowed, and reading
 * stops at the first character that is no digit. Each case goes through both ReadInteger, which
 * reports failure, and ReadIntegerOr, which falls back to a given value.
 */
#include <gtest/gtest.h>

#include "config/IntegerRule.h"

namespace {

struct IntegerCase {
    const char* text;
    bool read;
    int32_t value;  // when read
};

class IntegerRule : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerRule, ReadsLikeAFormattedStream)
{
    const IntegerCase& c = GetParam();
    // No case reads as 12345 or -7, so neither a stray write on failure nor a wrong fallback can
    // pass as a result.
    constexpr int32_t untouched = 12345;
    int32_t value = untouched;
    EXPECT_EQ(ReadInteger(c.text, value), c.read);
    EXPECT_EQ(value, c.read ? c.value : untouched);
    EXPECT_EQ(ReadIntegerOr(c.text, -7), c.read ? c.value : -7);
}

// Numbers beyond int32_t fail instead of being clamped: 2147483647 reads, 2147483648 does not.
INSTANTIATE_TEST_SUITE_P(Texts, IntegerRule, testing::Values(
    IntegerCase { "250", true, 250 },
    IntegerCase { "  250  ", true, 250 },
    IntegerCase { "\t\r\n\v\f250", true, 250 },
    IntegerCase { "250ms", true, 250 },
    IntegerCase { "-5", true, -5 },
    IntegerCase { "+5", true, 5 },
    IntegerCase { "007", true, 7 },
    IntegerCase { "-0", true, 0 },
    IntegerCase { "1 2", true, 1 },
    IntegerCase { "0x10", true, 0 },
    IntegerCase { "1e3", true, 1 },
    IntegerCase { "12.9", true, 12 },
    IntegerCase { "2147483647", true, 2147483647 },
    IntegerCase { "-2147483648", true, -2147483647 - 1 },
    IntegerCase { "2147483648", false, 0 },
    IntegerCase { "-2147483649", false, 0 },
    IntegerCase { "99999999999999999999999", false, 0 },
    IntegerCase { "", false, 0 },
    IntegerCase { "   ", false, 0 },
    IntegerCase { "ms", false, 0 },
    IntegerCase { "-", false, 0 },
    IntegerCase { "+-5", false, 0 },
    IntegerCase { "- 5", false, 0 },
    IntegerCase { "\xEF\xBC\x95", false, 0 }));  // a full-width digit five is no digit

}  // namespace
