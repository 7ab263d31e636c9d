/*
 * Turns the bytes of a whole image file into RGBA8 pixels, picking the decoder by signature.
 * decodeImage removes at most one CCZ layer, tries PVR first and hands the rest to the PNG and
 * JPEG path. That path reads the declared size from the header by itself, so checkImageSize can
 * refuse it before a decoder runs. The step that fails returns false with its reason in `error`,
 * and the callers pass both on unchanged. unpremultiplyAlpha is a separate pass that the decoding
 * here does not run.
 */
#include "engine/assets/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <mutex>
#include <optional>

#include "engine/assets/Ccz.h"
#include "engine/assets/PngDecoder.h"
#include "engine/assets/Pvr.h"

namespace engine {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The caller makes sure that `offset + width` lies within `bytes`; a width above 4 would push the
// first bytes out of the result. The bytes 01 02 give 258.
std::uint32_t readBigEndian(std::string_view bytes, std::size_t offset, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

bool isPng(std::string_view bytes) { return bytes.substr(0, kPngSignature.size()) == kPngSignature; }
// The start marker FF D8, then the FF that opens the next marker.
bool isJpeg(std::string_view bytes) { return bytes.size() >= 3 && bytes.substr(0, 3) == "\xff\xd8\xff"; }

struct DeclaredSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size in the header chunk, which comes first in every PNG.
std::optional<DeclaredSize> pngSize(std::string_view bytes) {
    // Eight signature bytes and a four-byte chunk length put the chunk type at 12, the width at 16
    // and the height at 20, so both end at byte 24.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return DeclaredSize{readBigEndian(bytes, 16, 4), readBigEndian(bytes, 20, 4)};
}

// C4, C8 and CC lie in the same range but are not frame headers: reading a size from a Huffman
// table (C4) would give nonsense.
bool isStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The size in the frame header, found by walking the markers ahead of it as
// a JPEG decoder does (bytes between markers are passed over).
std::optional<DeclaredSize> jpegSize(std::string_view bytes) {
    // Starts after the two-byte start marker that isJpeg matched.
    std::size_t at = 2;
    while (at < bytes.size()) {
        while (at < bytes.size() && static_cast<std::uint8_t>(bytes[at]) != 0xFF)
            ++at;
        // A marker code may follow several FF fill bytes; the first byte that is not FF is the
        // code.
        while (at < bytes.size() && static_cast<std::uint8_t>(bytes[at]) == 0xFF)
            ++at;
        if (at >= bytes.size()) break;
        std::uint8_t marker = static_cast<std::uint8_t>(bytes[at++]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;   // no length
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) break; // image data before a frame
        if (isStartOfFrame(marker)) {
            // `at` is on the segment length: two bytes of length, one of precision, then height at
            // 3 and width at 5, ending at 7.
            if (at + 7 > bytes.size()) break;
            return DeclaredSize{readBigEndian(bytes, at + 5, 2), readBigEndian(bytes, at + 3, 2)};
        }
        // The length counts its own two bytes, so 16 moves from the length field to just past the
        // segment. Even a length of 0 cannot stall the walk, as the marker byte is already
        // consumed.
        at += readBigEndian(bytes, at, 2);
    }
    return std::nullopt;
}

// JPEG through SDL_image (libjpeg), converted straight into the image's pixels.
bool decodeJpeg(std::string_view bytes, Image& image, std::string& error) {
    // The decoder's one-time set-up, not in several threads at once.
    static std::once_flag started;
    std::call_once(started, [] { IMG_Init(IMG_INIT_JPG); });
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = stream ? IMG_LoadJPG_RW(stream) : nullptr;
    if (stream) SDL_RWclose(stream);
    if (!loaded) {
        error = std::string("not a readable image: ") + IMG_GetError();
        return false;
    }
    image.width = loaded->w;
    image.height = loaded->h;
    // pixelCount multiplies width and height, so both must be set before this.
    image.rgba.resize(image.pixelCount() * 4);
    // Source rows may be padded, hence the surface's own pitch; the output rows are exactly `w *
    // 4` bytes.
    bool converted =
        SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                          SDL_PIXELFORMAT_RGBA32, image.rgba.data(), loaded->w * 4) == 0;
    SDL_FreeSurface(loaded);
    if (!converted) error = std::string("cannot convert pixels: ") + SDL_GetError();
    return converted;
}

bool decodePngOrJpeg(std::string_view bytes, Image& image, std::string& error) {
    const bool png = isPng(bytes);
    if (!png && !isJpeg(bytes)) {
        error = "not a PNG, JPEG or PVR image";
        return false;
    }
    std::optional<DeclaredSize> declared = png ? pngSize(bytes) : jpegSize(bytes);
    if (!declared) {
        error = png ? "truncated PNG header" : "no JPEG frame header";
        return false;
    }
    if (!checkImageSize(declared->width, declared->height, error)) return false;
    // Neither decoder sets these three fields, so an Image used before would otherwise keep its
    // old values.
    image.format = PixelFormat::RGBA8888;
    image.fromPvr = false;
    image.premultipliedAlpha = false;
    return png ? decodePng(bytes, image, error) : decodeJpeg(bytes, image, error);
}

bool decodeUnwrapped(std::string_view bytes, Image& image, std::string& error) {
    if (isPvr(bytes)) return decodePvr(bytes, image, error);
    return decodePngOrJpeg(bytes, image, error);
}

} // namespace

bool checkImageSize(std::uint64_t width, std::uint64_t height, std::string& error) {
    // The sides are tested first, which keeps the product from overflowing. 8192x8192 is exactly
    // the pixel limit and passes.
    if (width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
        width * height <= kMaxImagePixels)
        return true;
    error = "declared size " + std::to_string(width) + "x" + std::to_string(height) +
            " is out of range (at most " + std::to_string(kMaxImageSide) + " a side and " +
            std::to_string(kMaxImagePixels) + " pixels)";
    return false;
}

bool decodeImage(std::string_view bytes, Image& image, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (!isCcz(bytes)) return decodeUnwrapped(bytes, image, error);
    // Owns the unwrapped bytes while the decoder reads them through a view.
    std::string inflated;
    if (!inflateCcz(bytes, inflated, error)) return false;
    return decodeUnwrapped(inflated, image, error);
}

// Leaves `premultipliedAlpha` as it is, so nothing here stops a second call from dividing the
// colours again.
void unpremultiplyAlpha(Image& image) {
    std::uint8_t* texel = image.rgba.data();
    for (std::size_t i = 0; i < image.pixelCount(); ++i, texel += 4) {
        unsigned alpha = texel[3];
        // Alpha 0 would divide by zero, and 255 would change nothing.
        if (alpha == 0 || alpha == 255) continue;
        // Adding half of alpha rounds to nearest: 64 at alpha 128 gives 16384 / 128 = 128. A
        // colour above its alpha, such as 200 at 100, gives 510 and is capped at 255.
        for (int c = 0; c < 3; ++c)
            texel[c] = static_cast<std::uint8_t>(std::min(255u, (texel[c] * 255u + alpha / 2) / alpha));
    }
}

} // namespace engine
