/*
 * Pairs a 32-bit RGBA surface with a software renderer that draws into its pixels, so a finished
 * picture can be read straight from the surface. Both readers flush the renderer first, since SDL
 * may still hold draw commands in its queue. A PNG is encoded into a string through a hand-made
 * SDL stream, and the file is written only once encoding has succeeded.
 */
#include "engine/render/OffscreenSurface.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Bytes written to an SDL stream, kept in memory: the PNG is encoded here and
// written out after, because the encoder does not report failed writes.
struct MemorySink {
    std::string bytes;
    std::size_t at = 0;

    static MemorySink& of(SDL_RWops* stream) {
        return *static_cast<MemorySink*>(stream->hidden.unknown.data1);
    }

    static SDL_RWops* open(MemorySink& sink) {
        SDL_RWops* stream = SDL_AllocRW();
        if (!stream) return nullptr;
        stream->hidden.unknown.data1 = &sink;
        stream->size = [](SDL_RWops* self) { return Sint64(of(self).bytes.size()); };
        // Moves the position only; past the end is allowed, and the next write grows the string.
        // With 10 bytes held, -4 from the end gives 6, while -11 gives -1 and an SDL error.
        stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
            MemorySink& sink = of(self);
            Sint64 base = whence == RW_SEEK_SET   ? 0
                          : whence == RW_SEEK_CUR ? Sint64(sink.at)
                                                  : Sint64(sink.bytes.size());
            if (base + offset < 0) return SDL_SetError("seek before the start");
            sink.at = std::size_t(base + offset);
            return Sint64(sink.at);
        };
        stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
            MemorySink& sink = of(self);
            std::size_t length = size * count;
            // Grows only by what passes the end, so a write after a seek back overwrites in place:
            // with 10 bytes held and the position at 8, writing 4 resizes to 12.
            if (sink.bytes.size() < sink.at + length) sink.bytes.resize(sink.at + length);
            std::memcpy(sink.bytes.data() + sink.at, data, length);
            sink.at += length;
            return count;
        };
        // Frees the stream alone; the sink is the caller's and keeps its bytes.
        stream->close = [](SDL_RWops* self) {
            SDL_FreeRW(self);
            return 0;
        };
        return stream;
    }
};

} // namespace

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        log("OffscreenSurface: bad size %dx%d", widthPixels, heightPixels);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        log("OffscreenSurface: cannot create a %dx%d software renderer: %s", widthPixels, heightPixels,
            SDL_GetError());
        // The surface may be null here, which SDL_FreeSurface accepts.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<OffscreenSurface>(new OffscreenSurface(surface, renderer));
}

OffscreenSurface::~OffscreenSurface() {
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

Color4B OffscreenSurface::pixelAt(int x, int y) const {
    SDL_RenderFlush(renderer_);
    // A point outside the picture reads as transparent black.
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool OffscreenSurface::savePng(const std::string& path) const {
    SDL_RenderFlush(renderer_);
    MemorySink png;
    SDL_RWops* stream = MemorySink::open(png);
    // The final 1 has SDL_image close the stream, so it must not be touched afterwards.
    if (!stream || IMG_SavePNG_RW(surface_, stream, 1) != 0) {
        log("OffscreenSurface: cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    std::string error;
    if (!FileUtils::writeFile(path, png.bytes, error)) {
        log("OffscreenSurface: cannot write %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
