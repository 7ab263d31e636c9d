/*
 * Turns the text of launch options into checked values. Each parser accepts only text it can use
 * in full; otherwise it returns nullopt and puts a message quoting the text in `error`, which it
 * leaves alone on success. Device profiles reuse the frame size parser, and both rely on
 * positive() for their numbers.
 */
#include "engine/platform/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

constexpr int kLargestSide = 16384;
constexpr int kLargestDpi = 2000;

// A whole number in [1, largest] that is all of `text`.
std::optional<int> positive(std::string_view text, int largest) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the check of `end` is what rejects
    // "12px". Empty text and overflow come back in `ec`.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > largest)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Size> parseFrameSize(std::string_view text, std::string& error) {
    // Splits at the first x, so "1x2x3" fails on its height, "2x3".
    std::size_t x = text.find('x');
    auto width = x == std::string_view::npos ? std::nullopt : positive(text.substr(0, x), kLargestSide);
    auto height = x == std::string_view::npos ? std::nullopt : positive(text.substr(x + 1), kLargestSide);
    if (!width || !height) {
        error = "expected WxH in pixels (each 1 to " + std::to_string(kLargestSide) + "), not \"" +
                std::string(text) + "\"";
        return std::nullopt;
    }
    return Size(float(*width), float(*height));
}

std::optional<DeviceProfile> parseDeviceProfile(std::string_view text, std::string& error) {
    if (text == "phone") return kPhoneProfile;
    if (text == "tablet") return kTabletProfile;
    std::size_t at = text.find('@');
    std::optional<Size> frame;
    std::optional<int> dpi;
    if (at != std::string_view::npos) {
        // The inner message is dropped because it would leave out the DPI and the named profiles.
        std::string ignored;
        frame = parseFrameSize(text.substr(0, at), ignored);
        dpi = positive(text.substr(at + 1), kLargestDpi);
    }
    if (!frame || !dpi) {
        error = "expected phone, tablet or WxH@DPI, not \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    return DeviceProfile{*frame, float(*dpi)};
}

std::optional<float> parseFrameStep(std::string_view text, std::string& error) {
    const std::string whole(text);
    char* end = nullptr;
    // `end` stays null for empty text, so the test below must check for that before reading *end.
    // A tiny value such as 1e-60 is above 0 as a double but becomes 0 as a float, and is refused.
    double seconds = whole.empty() ? 0 : std::strtod(whole.c_str(), &end);
    // Checked as a double: a float conversion of what a float cannot hold is undefined.
    if (whole.empty() || *end != '\0' || !std::isfinite(seconds) ||
        seconds > std::numeric_limits<float>::max() || static_cast<float>(seconds) <= 0) {
        error = "expected seconds per frame, a finite number above 0, not \"" + whole + "\"";
        return std::nullopt;
    }
    return static_cast<float>(seconds);
}

std::optional<std::uint32_t> parseSeed(std::string_view text, std::string& error) {
    std::uint32_t seed = 0;
    // Parsing into an unsigned type refuses "-1" rather than wrapping it, and 4294967296 is out of
    // range.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        error = "expected a whole number from 0 to " +
                std::to_string(std::numeric_limits<std::uint32_t>::max()) + ", not \"" + std::string(text) +
                "\"";
        return std::nullopt;
    }
    return seed;
}

} // namespace engine
