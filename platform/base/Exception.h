// SPDX-License-Identifier: MIT
#pragma once
// The exceptions the program raises and shows.

#include "AnsiString.h"

#include <exception>
#include <utility>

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
