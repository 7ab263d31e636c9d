// The replay text: what is written reads back the same, bit for bit.
#include <gtest/gtest.h>

#include <string>

#include "app/Replay.h"

namespace {

using Kind = app::ReplayEvent::Kind;

// Covers two touches in one event, touch ids with a gap (0 and 3), two events on one frame (15)
// and events that carry no data.
app::Replay sampleReplay() {
    app::Replay replay;
    replay.level = "3";
    replay.profile = "960x640@326";
    replay.seed = 4242;
    replay.dt = 1.0f / 60;
    // These values catch a writer that drops digits: with six fixed decimals 1e-7f would read back
    // as 0.
    replay.events.push_back({12, Kind::Began, {{0, {240.123456f, 0.1f}}, {3, {1e-7f, 319.99f}}}, {}});
    replay.events.push_back({13, Kind::Moved, {{0, {241, 160}}}, {}});
    replay.events.push_back({15, Kind::Ended, {{0, {241, 160}}}, {}});
    replay.events.push_back({15, Kind::Cancelled, {{3, {2, 2}}}, {}});
    // A third has no finite decimal form, so it survives only if enough digits are written for the
    // parser to round back to the same value.
    replay.events.push_back({20, Kind::Accelerate, {}, {0.1, -1.0 / 3, -0.98, 0}});
    replay.events.push_back({30, Kind::Back, {}, {}});
    replay.events.push_back({31, Kind::End, {}, {}});
    return replay;
}

TEST(Replay, ReadsBackWhatItWrote) {
    app::Replay written = sampleReplay();
    std::string error;
    std::optional<app::Replay> read = app::parseReplay(app::formatReplay(written), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->level, "3");
    EXPECT_EQ(read->profile, "960x640@326");
    EXPECT_EQ(read->seed, 4242u);
    // EXPECT_EQ and not EXPECT_FLOAT_EQ, which would let a difference of a few last bits through.
    EXPECT_EQ(read->dt, written.dt);
    // Stops the test here if the counts differ, since the loop indexes both lists by the same i.
    ASSERT_EQ(read->events.size(), written.events.size());
    for (std::size_t i = 0; i < written.events.size(); ++i) {
        const app::ReplayEvent& a = written.events[i];
        const app::ReplayEvent& b = read->events[i];
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.kind, b.kind);
        // The touch loop below indexes both lists too, so a differing count must end the test
        // first.
        ASSERT_EQ(a.touches.size(), b.touches.size());
        for (std::size_t t = 0; t < a.touches.size(); ++t) {
            EXPECT_EQ(a.touches[t].first, b.touches[t].first);
            EXPECT_EQ(a.touches[t].second.x, b.touches[t].second.x); // the same bits
            EXPECT_EQ(a.touches[t].second.y, b.touches[t].second.y);
        }
        EXPECT_EQ(a.acceleration.x, b.acceleration.x);
        EXPECT_EQ(a.acceleration.y, b.acceleration.y);
        EXPECT_EQ(a.acceleration.z, b.acceleration.z);
    }
    // The frame of the closing End event.
    EXPECT_EQ(read->lastFrame(), 31u);
}

TEST(Replay, TakesFramesUpToADayOfPlay) {
    std::string error;
    // 5184000 is 24 * 60 * 60 seconds at 60 frames each, the highest frame taken; the table in the
    // next test has 5184001 refused.
    std::optional<app::Replay> read = app::parseReplay(
        "wumpo-replay 1\nlevel -\nprofile phone\nseed 1\ndt 0.0166666675\n0 back\n5184000 end\n", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->lastFrame(), 5184000u);
}

TEST(Replay, TurnsAwayTextThatIsNotAReplayWithTheLine) {
    const std::string header = "wumpo-replay 1\nlevel -\nprofile phone\nseed 1\ndt 0.0166666675\n";
    // One text to refuse and a fragment its error must contain, so the rest of the wording may
    // change freely.
    struct Bad {
        std::string text;
        const char* mentions;
    };
    // The first rows break the header, the later ones a single event line after a good header.
    // Several sit just past a limit: seed 4294967296 is 2^32, one more than 32 bits hold, and axis
    // value 40000 is over the signed 16-bit maximum of 32767. Rows such as +5 and 5x hold text
    // that a plain stream read would take as 5, so they show that the frame must be digits
    // throughout. Frame 9 after 10 fails because frames may repeat but not go back.
    const Bad cases[] = {
        {"", "line 1"},
        {"wumpo-replay 2\n", "line 1"},
        {"wumpo-replay 1\nlevel -\n", "header"},
        {"wumpo-replay 1\nlevel -\nprofile phone\nseed x\ndt 0.01\n", "seed"},
        {"wumpo-replay 1\nlevel -\nprofile phone\nseed 1\ndt 0\n", "dt"},
        {"wumpo-replay 1\nlevel -\nprofile phone\nseed 1\ndt nan\n", "dt"},
        {"wumpo-replay 1\nlevel -\nprofile phone\nseed 1\ndt inf\n", "dt"},
        {"wumpo-replay 1\nlevel -\nprofile phone\nseed -1\ndt 0.01\n", "seed"},
        {"wumpo-replay 1\nlevel -\nprofile phone\nseed 4294967296\ndt 0.01\n", "seed"},
        {header + "10 began\n", "line 6"},
        {header + "10 began 0 1\n", "line 6"},
        {header + "10 jump 0 1 2\n", "line 6"},
        {header + "10 accel 1 2\n", "line 6"},
        {header + "10 back now\n", "line 6"},
        {header + "10 back\n9 back\n", "line 7"},
        // Frames the stream would wrap or that would hold a run for ever.
        {header + "-5 back\n", "line 6: frame -5 is out of range (0 to 5184000)"},
        {header + "10 back\n99999999999999 end\n", "line 7: frame 99999999999999 is out of range"},
        {header + "5184001 end\n", "line 6: frame 5184001 is out of range"},
        {header + "+5 back\n", "line 6: frame +5"},
        {header + "5x back\n", "line 6: frame 5x"},
        {header + "10 nav sideways\n", "line 6"},
        {header + "10 device mouse\n", "line 6"},
        {header + "10 key left Right\n", "line 6"},
        {header + "10 key down\n", "line 6"},
        {header + "10 pad axis leftx 40000\n", "line 6"},
        {header + "10 pad axis leftx\n", "line 6"},
    };
    for (const Bad& bad : cases) {
        std::string error;
        // EXPECT lets the remaining rows run after one fails.
        EXPECT_FALSE(app::parseReplay(bad.text, error)) << bad.text;
        EXPECT_NE(error.find(bad.mentions), std::string::npos) << bad.text << " -> " << error;
    }
}

// Focus moves and input kinds (recorded) and keys and pad events (written by
// hand) read back as they were written.
TEST(Replay, KeysPadsAndFocusMovesReadBackTheSame) {
    // Must be spelled exactly as formatReplay writes it, spacing and dt digits included, because
    // the test compares whole strings. A new event line here also shifts the indices checked
    // below.
    const std::string text = "wumpo-replay 1\nlevel 0\nprofile 960x640@326\nseed 3\ndt 0.0166666675\n"
                             "10 device keyboard\n"
                             "10 nav next\n"
                             "11 nav press\n"
                             "12 key down Shift+Tab\n"
                             "13 key up Right\n"
                             "14 device pad\n"
                             "14 pad down dpleft\n"
                             "15 pad up a\n"
                             "16 pad axis lefty -32768\n"
                             "20 end\n";
    std::string error;
    std::optional<app::Replay> read = app::parseReplay(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(app::formatReplay(*read), text);
    // The end line counts as an event, which makes ten.
    ASSERT_EQ(read->events.size(), 10u);
    EXPECT_EQ(read->events[0].device, engine::InputDevice::Keyboard);
    EXPECT_EQ(read->events[2].navigation, engine::Navigation::Press);
    // A key event is raw while the focus move at index 1 is not.
    EXPECT_TRUE(read->events[3].isRaw());
    EXPECT_TRUE(read->events[3].down);
    // The modifier stays part of the control's name, one string with the key.
    EXPECT_EQ(read->events[3].control, "Shift+Tab");
    EXPECT_FALSE(read->events[7].down);
    EXPECT_EQ(read->events[8].kind, Kind::PadAxis);
    // The lowest signed 16-bit value, so the full negative range of an axis is kept.
    EXPECT_EQ(read->events[8].value, -32768);
    EXPECT_FALSE(read->events[1].isRaw());
}

} // namespace
