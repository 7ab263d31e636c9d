/*
 * Reads PVR files of versions 2 and 3 into RGBA8. The reader for each version reduces its header
 * to a common Layout, looking the pixel format up in kFormats, and decodePvr then checks that
 * layout in one place whichever version it came from. Texels are expanded one by one through
 * unpackPixel. The image is written only after the last check, so a refused file leaves it
 * untouched. Bytes beyond the first width x height texels are ignored.
 */
#include "engine/assets/Pvr.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace engine {
namespace {

// Covers the furthest field read in either version, the four bytes at offset 48 in version 3.
constexpr std::size_t kHeaderSize = 52;
// In file order the bytes are "PVR" and then 3.
constexpr std::uint32_t kVersion3 = 0x03525650;
constexpr std::uint32_t kVersion2Tag = 0x21525650; // "PVR!"
constexpr std::uint32_t kVersion3PremultipliedFlag = 0x02;

// A version 3 code: channel names in the low four bytes, their bit counts in
// the high four, both in channel order.
constexpr std::uint64_t channels(const char (&names)[5], std::array<std::uint8_t, 4> bits) {
    // "rgba" with four bits each gives 0x0404040461626772: 'r' (0x72) is the lowest byte and its
    // bit count sits 32 bits higher. Shorter names are padded with \0, which leaves zero bytes for
    // the unused channels.
    std::uint64_t code = 0;
    for (int i = 0; i < 4; ++i) {
        code |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(names[i])) << (8 * i);
        code |= static_cast<std::uint64_t>(bits[static_cast<std::size_t>(i)]) << (32 + 8 * i);
    }
    return code;
}

// Ties one texel layout to its code in both versions; version 2 compares a single byte, version 3
// all 64 bits.
struct FormatCodes {
    PixelFormat format;
    std::uint32_t version2;
    std::uint64_t version3;
};

// A new row also needs its PixelFormat handled by bytesPerPixel and unpackPixel, which decodePvr
// relies on for the size and the texels.
constexpr FormatCodes kFormats[] = {
    {PixelFormat::RGBA4444, 0x10, channels("rgba", {4, 4, 4, 4})},
    {PixelFormat::RGBA5551, 0x11, channels("rgba", {5, 5, 5, 1})},
    {PixelFormat::RGBA8888, 0x12, channels("rgba", {8, 8, 8, 8})},
    {PixelFormat::RGB565, 0x13, channels("rgb\0", {5, 6, 5, 0})},
    {PixelFormat::RGB888, 0x15, channels("rgb\0", {8, 8, 8, 0})},
    {PixelFormat::L8, 0x16, channels("l\0\0\0", {8, 0, 0, 0})},
    {PixelFormat::LA88, 0x17, channels("la\0\0", {8, 8, 0, 0})},
    {PixelFormat::A8, 0x1B, channels("a\0\0\0", {8, 0, 0, 0})},
};

// Little-endian. The caller makes sure four bytes exist at `offset`. Each char goes through
// uint8_t first, since a signed one of 0x80 or more would fill the upper bits with ones.
std::uint32_t read32(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i])) << (8 * i);
    return value;
}

std::uint64_t read64(std::string_view bytes, std::size_t offset) {
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return read32(bytes, offset) | (static_cast<std::uint64_t>(read32(bytes, offset + 4)) << 32);
}

std::string hex(std::uint64_t code) {
    // The longest text is "0x", 16 digits and the terminator, 19 in all.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(code));
    return text;
}

// Four bytes are enough to match here, so a cut-off version 3 file still counts as PVR and gets
// the truncated-header message from decodePvr.
bool isVersion3(std::string_view bytes) { return bytes.size() >= 4 && read32(bytes, 0) == kVersion3; }
// The tag sits near the end of the header, so a shorter file cannot be recognised as version 2.
bool isVersion2(std::string_view bytes) {
    return bytes.size() >= kHeaderSize && read32(bytes, 44) == kVersion2Tag;
}

// What a header says, before the texels are read.
struct Layout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Counted from the start of the file, not from the end of the header.
    std::size_t dataOffset = 0;
    // Stays empty when the code is not in kFormats, which decodePvr reports using the code's hex
    // text.
    std::optional<PixelFormat> format;
    bool premultiplied = false;
};

Layout readVersion2(std::string_view bytes, std::string& formatName) {
    Layout layout;
    layout.height = read32(bytes, 4);
    layout.width = read32(bytes, 8);
    // The first word is the header's length, and so where the texels begin. It comes straight from
    // the file, hence the lower bound in decodePvr.
    layout.dataOffset = read32(bytes, 0);
    // Only the low byte of this word selects the format, so other bits set there do not prevent a
    // match.
    std::uint32_t code = read32(bytes, 16) & 0xFF;
    for (const FormatCodes& known : kFormats)
        if (known.version2 == code) layout.format = known.format;
    formatName = hex(code);
    return layout;
}

Layout readVersion3(std::string_view bytes, std::string& formatName) {
    Layout layout;
    layout.premultiplied = (read32(bytes, 4) & kVersion3PremultipliedFlag) != 0;
    std::uint64_t code = read64(bytes, 8);
    layout.height = read32(bytes, 24);
    layout.width = read32(bytes, 28);
    // Offset 48 holds the length of the metadata between header and texels: 12 bytes of it put the
    // texels at 64.
    layout.dataOffset = kHeaderSize + static_cast<std::size_t>(read32(bytes, 48));
    for (const FormatCodes& known : kFormats)
        if (known.version3 == code) layout.format = known.format;
    formatName = hex(code);
    return layout;
}

} // namespace

bool isPvr(std::string_view bytes) { return isVersion3(bytes) || isVersion2(bytes); }

bool decodePvr(std::string_view bytes, Image& image, std::string& error) {
    if (!isPvr(bytes)) {
        error = "not a PVR file";
        return false;
    }
    // Needed before readVersion3, as isVersion3 looked at four bytes only.
    if (bytes.size() < kHeaderSize) {
        error = "truncated PVR header";
        return false;
    }
    std::string formatName;
    Layout layout = isVersion3(bytes) ? readVersion3(bytes, formatName) : readVersion2(bytes, formatName);
    if (layout.dataOffset < kHeaderSize) {
        // The texels would start inside the header.
        error = "PVR header length " + std::to_string(layout.dataOffset) + " is shorter than the header";
        return false;
    }
    if (!layout.format) {
        error = "unknown or compressed PVR pixel format " + formatName;
        return false;
    }
    // Must come before the products below: it holds the pixels to 64 << 20, so at four bytes each
    // `needed` is at most 256 MiB.
    if (!checkImageSize(layout.width, layout.height, error)) return false;
    std::size_t texelBytes = bytesPerPixel(*layout.format);
    std::size_t pixels = static_cast<std::size_t>(layout.width) * layout.height;
    std::size_t needed = pixels * texelBytes;
    // An offset past the end counts as no data; a plain subtraction would wrap to a huge number
    // and pass the check. A 100x100 RGB565 image needs 20000 bytes.
    std::size_t available = bytes.size() > layout.dataOffset ? bytes.size() - layout.dataOffset : 0;
    if (available < needed) {
        error =
            "truncated PVR data (" + std::to_string(available) + " of " + std::to_string(needed) + " bytes)";
        return false;
    }
    image.width = static_cast<int>(layout.width);
    image.height = static_cast<int>(layout.height);
    image.format = *layout.format;
    image.fromPvr = true;
    image.premultipliedAlpha = layout.premultiplied;
    image.rgba.resize(pixels * 4);
    const auto* texel = reinterpret_cast<const std::uint8_t*>(bytes.data() + layout.dataOffset);
    // The input advances by the format's texel size and the output by four bytes, with no row
    // padding on either side.
    for (std::size_t i = 0; i < pixels; ++i, texel += texelBytes)
        unpackPixel(image.format, texel, &image.rgba[i * 4]);
    return true;
}

} // namespace engine
