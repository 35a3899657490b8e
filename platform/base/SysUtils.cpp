// SPDX-License-Identifier: MIT
#include "SysUtils.h"

#include <charconv>
#include <climits>

// Both conversions go through charconv, so the locale plays no part; the text to number direction
// adds its own checks.
AnsiString IntToStr(long long value)
{
    // The longest value, a sign and 19 digits, fits; to_chars writes no terminating null, hence
    // the end pointer.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return AnsiString(digits, end);
}

int StrToInt(const AnsiString& text)
{
    std::string_view digits = text;
    bool plus = !digits.empty() && digits.front() == '+';
    if (plus)
        digits.remove_prefix(1); // from_chars takes '-' but not '+'
    long long value = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, value);
    // stop == end refuses "12a", and the last test refuses "+-5".
    bool valid = !digits.empty() && error == std::errc() && stop == end && value >= INT_MIN && value <= INT_MAX
        && !(plus && digits.front() == '-');
    if (!valid)
        throw EConvertError("'" + AnsiString(text) + "' is not a valid integer value");
    return static_cast<int>(value);
}
