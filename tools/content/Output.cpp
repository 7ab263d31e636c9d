/*
 * Lays pictures out on a shared page and writes images and text to disk. Both writers make the
 * target folder first and report their own failures on standard error, so callers need only pass
 * the false on.
 */
#include "Output.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace content {

namespace {

bool makeFolderFor(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (!error) return true;
    std::fprintf(stderr, "content: cannot make the folder of %s: %s\n", path.c_str(),
                 error.message().c_str());
    return false;
}

} // namespace

std::optional<Page> packPage(const std::vector<const Canvas*>& pictures, int width, int height, int padding) {
    // Sorts indices rather than pictures, so that `placed` can stay in the caller's order.
    std::vector<std::size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return pictures[a]->height() > pictures[b]->height();
    });
    Page page{Canvas(width, height), std::vector<Placed>(pictures.size())};
    int x = padding, y = padding, shelfHeight = 0;
    for (std::size_t index : order) {
        const Canvas& picture = *pictures[index];
        // Starts a new shelf when the picture and its right padding do not fit. On a page 100 wide
        // with padding 2, a picture 60 wide moves x to 64, and one 50 wide would need 116, so it
        // goes to the next shelf at x = 2.
        if (x + picture.width() + padding > width) {
            x = padding;
            y += shelfHeight + padding;
            shelfHeight = 0;
        }
        // Still too wide on a fresh shelf, or too low on the page: the whole page is given up, not
        // just this picture.
        if (x + picture.width() + padding > width || y + picture.height() + padding > height)
            return std::nullopt;
        page.placed[index] = {x, y};
        page.canvas.paste(picture, x, y);
        x += picture.width() + padding;
        shelfHeight = std::max(shelfHeight, picture.height());
    }
    return page;
}

std::filesystem::path withExtension(std::filesystem::path base, const char* extension) {
    // Appends and does not replace, so a dot already in the name survives: "a.b" becomes
    // "a.b.png".
    base += extension;
    return base;
}

bool savePng(const Canvas& canvas, const std::filesystem::path& path) {
    if (!makeFolderFor(path)) return false;
    // SDL only reads the pixels; the surface does not own them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba*>(canvas.pixels().data()), canvas.width(), canvas.height(), 32,
        canvas.width() * int(sizeof(Rgba)), SDL_PIXELFORMAT_RGBA32);
    // A null surface counts as a failed save, and SDL_FreeSurface accepts null.
    bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) std::fprintf(stderr, "content: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

bool writeText(const std::string& text, const std::filesystem::path& path) {
    if (!makeFolderFor(path)) return false;
    // Binary mode keeps line ends and the bytes of an MP3 unchanged.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Flushing before the test brings out write errors that would otherwise surface only in the
    // destructor, where they are lost.
    if (out.flush()) return true;
    std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return false;
}

} // namespace content
