/*
 * Pins the loop's contract: frames repeat until one returns false, here the third, then the finish
 * function runs once and its result becomes the status.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FrameLoop.h"

namespace {

TEST(FrameLoopTest, FramesRunUntilOneSaysStopThenFinishGivesTheStatus) {
    std::string calls;
    int status = engine::runFrameLoop(
        [&calls] {
            calls += 'f';
            return calls.size() < 3;
        },
        [&calls] {
            calls += 'F';
            return 7;
        });
    EXPECT_EQ(calls, "fffF");
    EXPECT_EQ(status, 7);
}

} // namespace
