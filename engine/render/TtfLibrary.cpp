// SDL_ttf, opened when text is first drawn rather than when the program
// starts: the library and what it brings (FreeType, HarfBuzz, GLib, Brotli,
// Graphite) take longer to load than the game takes to draw its first
// frame. The browser build links SDL_ttf itself and leaves this file out.
#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/platform/LazyLibrary.h"

namespace {

engine::LazyLibrary& ttf() {
    static engine::LazyLibrary library("libSDL2_ttf-2.0.so.0", "TtfText");
    return library;
}

} // namespace

#define WUMPO_TTF_FORWARD(Result, name, params, args) WUMPO_FORWARD(ttf(), Result, name, params, args)

// Starting fails, with the reason, when the library is missing.
extern "C" int SDLCALL TTF_Init(void) {
    static const auto real = ttf().function<decltype(&TTF_Init)>("TTF_Init");
    if (!real) return SDL_SetError("%s does not load", ttf().soname());
    return real();
}

// Nothing is opened to tell that nothing was started.
extern "C" int SDLCALL TTF_WasInit(void) {
    if (!ttf().isOpen()) return 0;
    static const auto real = ttf().function<decltype(&TTF_WasInit)>("TTF_WasInit");
    return real ? real() : 0;
}

WUMPO_TTF_FORWARD(TTF_Font*, TTF_OpenFont, (const char* file, int pointSize), (file, pointSize))
WUMPO_TTF_FORWARD(void, TTF_CloseFont, (TTF_Font * font), (font))
WUMPO_TTF_FORWARD(void, TTF_SetFontWrappedAlign, (TTF_Font * font, int align), (font, align))
WUMPO_TTF_FORWARD(SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped,
                  (TTF_Font * font, const char* text, SDL_Color colour, Uint32 wrapLength),
                  (font, text, colour, wrapLength))
