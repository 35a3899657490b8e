// SPDX-License-Identifier: MIT
#pragma once
// Numbers as decimal text and back, as the status line and the port field
// need them.

#include "AnsiString.h"

#include <string_view>

// Decimal text of a number, as the status line shows counts: the digits kept
// inline, and an AnsiString wherever one is wanted.
class DecimalText {
public:
    explicit DecimalText(long long value);
    std::string_view view() const { return { m_digits, m_length }; }
    operator AnsiString() const { return AnsiString(view()); }
    friend bool operator==(const DecimalText& text, std::string_view other) { return text.view() == other; }

private:
    char m_digits[20]; // "-9223372036854775808"
    unsigned char m_length = 0;
};

DecimalText IntToStr(long long value);

// A number's text and the literal after it, joined where they are stored: a
// property assigned one writes both into its own string (assignTo), whose
// storage the last such text left large enough, so that a status line set per
// datagram ("2 bytes received!") allocates nothing. An AnsiString elsewhere.
// It keeps a view of the text after the number, so only a string literal,
// whose storage lasts as long as the program, may be joined this way.
struct JoinedText {
    DecimalText number;
    std::string_view literal;

    operator AnsiString() const;
    void assignTo(AnsiString& target) const;
    // Compared where it would be stored, without joining it first.
    friend bool operator==(const JoinedText& text, std::string_view other)
    {
        const std::string_view digits = text.number.view();
        return other.size() == digits.size() + text.literal.size() && other.starts_with(digits)
            && other.substr(digits.size()) == text.literal;
    }
};

template <std::size_t Size> JoinedText operator+(const DecimalText& number, const char (&literal)[Size])
{
    return { number, std::string_view(literal) };
}
// A writable array may change or die before the view is read: no view of one.
template <std::size_t Size> JoinedText operator+(const DecimalText& number, char (&text)[Size]) = delete;
// Any other text (a pointer, a string) is copied into a new string, so that
// neither a temporary that dies first nor the target's own storage is read late.
AnsiString operator+(const DecimalText& number, std::string_view text);
AnsiString operator+(const char* text, const DecimalText& number);
AnsiString operator+(AnsiString text, const DecimalText& number);

// Decimal text to a number; an optional sign, then digits, nothing else.
// Throws EConvertError "'<text>' is not a valid integer value" otherwise or
// when the value does not fit in 32 bits.
int StrToInt(const AnsiString& text);
