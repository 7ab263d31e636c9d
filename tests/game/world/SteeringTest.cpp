// The way the player steers, as the hints and tips name it.
#include <gtest/gtest.h>

#include <string>

#include "game/world/XBSteering.h"

namespace {

using engine::InputDevice;
using vorn::XBSteering;

// On touch devices only the setting 0 means tapping circles; 1, 2 and even -1 count as tilting.
// For keyboard and gamepad the touch setting makes no difference.
TEST(SteeringTest, KeysAndPadsAreNamedWhateverTheControlsTouchesByThem) {
    struct Case {
        InputDevice device;
        int touchControls;
        XBSteering steering;
    };
    for (Case test :
         {Case{InputDevice::Touch, 0, XBSteering::TapCircles}, Case{InputDevice::Touch, 1, XBSteering::Tilt},
          Case{InputDevice::Touch, 2, XBSteering::Tilt}, Case{InputDevice::Touch, -1, XBSteering::Tilt},
          Case{InputDevice::Keyboard, 0, XBSteering::Keys}, Case{InputDevice::Keyboard, 1, XBSteering::Keys},
          Case{InputDevice::Gamepad, 0, XBSteering::Pad}, Case{InputDevice::Gamepad, 1, XBSteering::Pad}}) {
        SCOPED_TRACE(std::string(engine::inputDeviceName(test.device)) + " " +
                     std::to_string(test.touchControls));
        EXPECT_EQ(vorn::steeringFor(test.device, test.touchControls), test.steering);
    }
}

// The placeholder must match exactly, including case and closing brace, and is replaced at each
// place it occurs. Anything else stays as it is, so an unfinished "{steer" is left alone.
TEST(SteeringTest, EveryPlaceholderIsFilledAndOtherTextKept) {
    struct Case {
        const char* text;
        const char* filled;
    };
    for (Case test :
         {Case{"Steer him {steer}", "Steer him with the D-pad or the stick"},
          Case{"{steer}!", "with the D-pad or the stick!"},
          Case{"{steer} or {steer}", "with the D-pad or the stick or with the D-pad or the stick"},
          Case{"No controls here", "No controls here"}, Case{"", ""}, Case{"{steer", "{steer"},
          Case{"{Steer}", "{Steer}"}}) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(vorn::fillSteering(test.text, XBSteering::Pad), test.filled);
        // The expected answer comes from the row itself: a text names the steering exactly when
        // filling it changes it.
        EXPECT_EQ(vorn::namesSteering(test.text), std::string(test.text) != test.filled);
    }
    // Walks the full list of ways to steer, so one added there without words of its own or a hint
    // is noticed here.
    for (XBSteering steering : vorn::kEverySteering) {
        SCOPED_TRACE(vorn::steeringName(steering));
        EXPECT_EQ(vorn::fillSteering("{steer}", steering), vorn::steeringWords(steering));
        EXPECT_FALSE(vorn::steeringHint(steering).empty());
    }
}

} // namespace
