/*
 * Turns the bytes of an image file into RGBA8 pixels, choosing the decoder by content. A CCZ
 * wrapper is inflated first, then PVR data goes to decodePvr and anything else to SDL_image. Both
 * paths fill the same Image and report failure through `error`. Unpremultiplying is a separate
 * step that decoding does not run.
 */
#include "engine/assets/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>

#include "engine/assets/Ccz.h"
#include "engine/assets/Pvr.h"

namespace engine {
namespace {

bool decodeWithSdlImage(std::string_view bytes, Image& image, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!loaded) {
        error = std::string("not a readable image: ") + IMG_GetError();
        return false;
    }
    // RGBA32 means R, G, B, A in byte order on either endianness, which is the layout Image
    // promises.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert pixels: ") + SDL_GetError();
        return false;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    image.format = PixelFormat::RGBA8888;
    image.fromPvr = false;
    image.premultipliedAlpha = false;
    std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    // SDL may pad rows, so pitch can exceed width * 4; copying row by row drops the padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[rowBytes * static_cast<std::size_t>(y)],
                    rows + static_cast<std::ptrdiff_t>(y) * rgba->pitch, rowBytes);
    SDL_FreeSurface(rgba);
    return true;
}

bool decodeUnwrapped(std::string_view bytes, Image& image, std::string& error) {
    if (isPvr(bytes)) return decodePvr(bytes, image, error);
    return decodeWithSdlImage(bytes, image, error);
}

} // namespace

bool decodeImage(std::string_view bytes, Image& image, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (!isCcz(bytes)) return decodeUnwrapped(bytes, image, error);
    std::string inflated;
    if (!inflateCcz(bytes, inflated, error)) return false;
    return decodeUnwrapped(inflated, image, error);
}

void unpremultiplyAlpha(Image& image) {
    std::uint8_t* texel = image.rgba.data();
    for (std::size_t i = 0; i < image.pixelCount(); ++i, texel += 4) {
        unsigned alpha = texel[3];
        // Alpha 0 would divide by zero, and 255 would change nothing.
        if (alpha == 0 || alpha == 255) continue;
        // Adding alpha / 2 rounds to nearest: colour 64 at alpha 128 gives 16384 / 128 = 128. The
        // cap catches colour greater than its alpha.
        for (int c = 0; c < 3; ++c)
            texel[c] = static_cast<std::uint8_t>(std::min(255u, (texel[c] * 255u + alpha / 2) / alpha));
    }
}

} // namespace engine
