// SPDX-License-Identifier: MIT
#pragma once
// The length of a frame. The form pushes what changed to the toolkit at most
// once in this time, about as often as most screens refresh: faster screens
// exist, but a text that changes more often than this cannot be read anyway,
// and every push costs the toolkit a repaint. The Windows socket wakes the
// GUI thread at most once in the same time while datagrams keep coming,
// because a wake more often than the form pushes could show nothing new. One
// constant, so that the two cannot drift apart.

#include <chrono>

inline constexpr std::chrono::milliseconds kFrameInterval { 16 };
