/*
 * Parses decimal text into an int32_t by way of a 64-bit magnitude, so an overflow is seen before
 * narrowing. ReadIntegerOr relies on ReadInteger leaving its output untouched on failure.
 */
#include "config/IntegerRule.h"

#include <algorithm>
#include <limits>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

bool ReadInteger(const std::string& text, int32_t& value)
{
    // 2147483648, one more than the largest int32_t, since the negative side reaches one further.
    constexpr int64_t largestMagnitude = -static_cast<int64_t>(std::numeric_limits<int32_t>::min());
    size_t at = 0;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size() || !IsDigit(text[at]))
        return false;
    // Every digit is taken; the magnitude stops growing once it is out of range anyway.
    int64_t magnitude = 0;
    // The cap of 2147483649 is out of range with either sign, and ten times it plus a digit still
    // fits in 64 bits.
    for (; at < text.size() && IsDigit(text[at]); ++at)
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), largestMagnitude + 1);
    const int64_t number = negative ? -magnitude : magnitude;
    if (number > std::numeric_limits<int32_t>::max() || number < std::numeric_limits<int32_t>::min())
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

int32_t ReadIntegerOr(const std::string& text, int32_t fallback)
{
    int32_t value = fallback;
    ReadInteger(text, value);
    return value;
}
