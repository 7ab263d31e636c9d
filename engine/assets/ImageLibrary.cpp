// SDL_image, opened when a JPEG is first decoded or a PNG first written
// rather than when the program starts: the library brings the TIFF, WebP
// and JPEG libraries and theirs (zstd, LZMA, LERC, JBIG), more to load than
// the game takes to draw its first frame, which needs none of them. The
// browser build links SDL_image itself and leaves this file out.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/LazyLibrary.h"

namespace {

engine::LazyLibrary& image() {
    static engine::LazyLibrary library("libSDL2_image-2.0.so.0", "Image");
    return library;
}

} // namespace

#define WUMPO_IMAGE_FORWARD(Result, name, params, args) WUMPO_FORWARD(image(), Result, name, params, args)

WUMPO_IMAGE_FORWARD(int, IMG_Init, (int flags), (flags))
WUMPO_IMAGE_FORWARD(SDL_Surface*, IMG_LoadJPG_RW, (SDL_RWops * source), (source))

// Writing fails, with the reason, when the library is missing.
extern "C" int SDLCALL IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* destination, int freeDestination) {
    static const auto real = image().function<decltype(&IMG_SavePNG_RW)>("IMG_SavePNG_RW");
    if (!real) {
        if (freeDestination && destination) SDL_RWclose(destination);
        return SDL_SetError("%s does not load", image().soname());
    }
    return real(surface, destination, freeDestination);
}
