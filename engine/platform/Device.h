#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// The device start-up sees: the frame size in pixels and the screen's dots
// per inch (the phone's values, whatever the desktop window is).
struct DeviceProfile {
    Size frame;
    float dpi = 0;
    constexpr bool operator==(const DeviceProfile&) const = default;
};

// A high-density phone (960x640 at 326 dpi) and a tablet (1024x768 at 132).
inline constexpr DeviceProfile kPhoneProfile{{960, 640}, 326};
inline constexpr DeviceProfile kTabletProfile{{1024, 768}, 132};

// What the game asks about the device. The desktop program sets it before
// start-up: from --profile, else from its window and display.
class Device {
  public:
    static void setProfile(const DeviceProfile& profile);
    static const DeviceProfile& profile();
    static Size getFrameSize() { return profile().frame; }
    static float getDPI() { return profile().dpi; }
};

} // namespace engine
