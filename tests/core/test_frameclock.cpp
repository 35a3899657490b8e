// SPDX-License-Identifier: MIT
// The form's frames when the clock jumps: a wall clock set back or ahead, or
// a counter that misbehaves, must never hold a change off the screen for
// longer than one frame.

#include "MonotonicClock.h"
#include "TestForms.h"

#include <doctest/doctest.h>

using namespace std::chrono_literals;

namespace {

// The time the form reads, stepped by the test.
MonotonicClock::duration testTime;
MonotonicClock::duration readTestTime()
{
    return testTime;
}

// Puts the test's time in place of the system's counter for its lifetime.
struct SteppedClock {
    SteppedClock()
    {
        testTime = 1000h;
        MonotonicClock::setSource(&readTestTime);
    }
    ~SteppedClock() { MonotonicClock::setSource(nullptr); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;
};

} // namespace

TEST_CASE("after the clock steps back or ahead, the next change shows within one frame")
{
    struct Step {
        const char* name;
        MonotonicClock::duration by;
        int longestDelay; // ms the form may wait before its next frame
    };
    const Step steps[] = {
        { "an hour back", -1h, 16 },
        { "a second back", -1s, 16 },
        { "an hour ahead", 1h, 0 },
        { "a frame's time ahead", 16ms, 0 },
        // Without a jump, changes close behind a frame wait for the next one.
        { "a millisecond ahead", 1ms, 15 },
    };
    for (const Step& step : steps) {
        INFO(step.name);
        SteppedClock clock;
        auto form = readForm(backend::loadResource("TForm1"));
        form->Show();
        headless::Window& window = windowOf(*form);
        REQUIRE(!window.framePending());

        testTime += step.by;
        form->Edit2->Text = "after the step";
        REQUIRE(window.framePending());
        CHECK(window.lastFrameDelay >= 0);
        CHECK(window.lastFrameDelay <= step.longestDelay);
        CHECK(headless::runEventLoopUntil([&] { return !window.framePending(); }, 1000ms));
        CHECK(peerOf(*form->Edit2).text == "after the step");
    }
}
