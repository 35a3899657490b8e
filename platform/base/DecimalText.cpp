// SPDX-License-Identifier: MIT
#include "DecimalText.h"
#include "Exception.h"

#include <charconv>
#include <climits>

DecimalText::DecimalText(long long value)
{
    auto end = std::to_chars(m_digits, m_digits + sizeof m_digits, value).ptr;
    m_length = static_cast<unsigned char>(end - m_digits);
}

DecimalText IntToStr(long long value)
{
    return DecimalText(value);
}

JoinedText::operator AnsiString() const
{
    AnsiString text;
    assignTo(text);
    return text;
}

void JoinedText::assignTo(AnsiString& target) const
{
    target.assign(number.view());
    target.append(literal);
}

AnsiString operator+(const DecimalText& number, std::string_view text)
{
    AnsiString joined(number.view());
    joined.append(text);
    return joined;
}

AnsiString operator+(const char* text, const DecimalText& number)
{
    return AnsiString(text).append(number.view());
}

AnsiString operator+(AnsiString text, const DecimalText& number)
{
    text.append(number.view());
    return text;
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
    bool valid = !digits.empty() && error == std::errc() && stop == end && value >= INT_MIN && value <= INT_MAX
        && !(plus && digits.front() == '-');
    if (!valid)
        throw EConvertError("'" + AnsiString(text) + "' is not a valid integer value");
    return static_cast<int>(value);
}
