#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/platform/Device.h"

namespace engine {

// "phone", "tablet" or "WxH@DPI" (e.g. "2048x1536@264"); nullopt with the
// reason in `error` for anything else.
std::optional<DeviceProfile> parseDeviceProfile(std::string_view text, std::string& error);

// "WxH" in pixels, each side 1 to 16384.
std::optional<Size> parseFrameSize(std::string_view text, std::string& error);

} // namespace engine
