#pragma once

#include <cstdint>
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

// Seconds per frame: a finite number above 0 (a step of nan or inf would stop
// a run or never let it end).
std::optional<float> parseFrameStep(std::string_view text, std::string& error);

// A seed of the random source: a whole number from 0 to 4294967295, digits
// only, so that no value is changed on the way in.
std::optional<std::uint32_t> parseSeed(std::string_view text, std::string& error);

} // namespace engine
