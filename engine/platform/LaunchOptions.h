#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// "phone", "tablet" or "WxH@DPI" (e.g. "2048x1536@264"); nullopt with the
// reason in `error` for anything else.
std::optional<DeviceProfile> parseDeviceProfile(std::string_view text, std::string& error);

// "WxH" in pixels, each side 1 to 16384.
std::optional<Size> parseFrameSize(std::string_view text, std::string& error);

} // namespace engine
