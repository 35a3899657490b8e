// SPDX-License-Identifier: MIT
#pragma once
// The event types that a form definition binds to handlers by name.

#include "TComponent.h"

#include <functional>
#include <variant>

using TNotifyEvent = std::function<void(TObject* Sender)>;

// A datagram has arrived: its payload length, its sender's dotted-decimal
// IPv4 address and its sender's port.
using TOnReceive = std::function<void(TComponent* Sender, int NumberBytes, AnsiString FromIP, int Port)>;

using EventHandler = std::variant<TNotifyEvent, TOnReceive>;
