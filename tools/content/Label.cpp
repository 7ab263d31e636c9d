/*
 * Draws text by rendering it to a surface and blending that into the canvas pixel by pixel, and
 * measures text so that a caller can arrange it beforehand. Without a font nothing is drawn and
 * the width is 0.
 */
#include "Label.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace content {

void drawLabel(Canvas& page, TTF_Font* font, const std::string& text, int x, int y, int width, Rgba colour) {
    if (!font || text.empty()) return;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> drawn(
        TTF_RenderUTF8_Blended(font, text.c_str(), {colour.r, colour.g, colour.b, 255}), SDL_FreeSurface);
    if (!drawn) return;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    for (int row = 0; row < rgba->h; ++row)
        for (int col = 0; col < std::min(rgba->w, width); ++col) {
            // The fourth byte is the glyph's coverage and goes in as such; the colour's own alpha
            // is not used. blend drops pixels off the page, so a label may run over its edge.
            const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + row * rgba->pitch + col * 4;
            page.blend(x + col, y + row, {p[0], p[1], p[2], 255}, p[3]);
        }
}

int labelWidth(TTF_Font* font, const std::string& text) {
    int width = 0, height = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
    return width;
}

} // namespace content
