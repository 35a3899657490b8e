// SPDX-License-Identifier: MIT
#pragma once
// The root of every object the program holds: what an event's Sender is.

class TObject {
public:
    virtual ~TObject() = default;
};
