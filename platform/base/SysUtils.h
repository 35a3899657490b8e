// SPDX-License-Identifier: MIT
#pragma once
// Strings, exceptions and conversions that every unit of the program uses.

#include <stdexcept>
#include <string>
#include <string_view>

// Text in the system's 8-bit ANSI code page: one byte, one character.
using AnsiString = std::string;

// The library's exception: every failure the program shows carries one message text.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString message)
        : Message(std::move(message))
    {
    }
    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

// Raised when a text is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Raised when memory runs out, so that it takes the same road as every other failure.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};

// Decimal text of a number, as the status line shows counts.
AnsiString IntToStr(long long value);

// Decimal text to a number; an optional sign, then digits, nothing else.
// Throws EConvertError "'<text>' is not a valid integer value" otherwise or
// when the value does not fit in 32 bits.
int StrToInt(const AnsiString& text);
