#pragma once

#include <cstdint>
#include <string>

// Reads a signed 32-bit decimal number the way a formatted stream reads an int: leading white space is
// skipped, an optional sign and the digits are taken, and whatever follows is ignored.
// False when no digit stands where the number must begin or the number does not fit in 32 bits;
// `value` is then left unchanged.
bool ReadInteger(const std::string& text, int32_t& value);

// The number, or `fallback` when ReadInteger fails.
int32_t ReadIntegerOr(const std::string& text, int32_t fallback);
