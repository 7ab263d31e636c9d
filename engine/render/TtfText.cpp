/*
 * Rasterises text through SDL_ttf into white textures and places them in a label's box. A font
 * name is first resolved to a path, and that path is what rendering takes. Resolving and rendering
 * share one process-wide table of open fonts, keyed by path and pixel size, and a second table
 * remembers which problems were logged. Both tables last until they are closed explicitly or the
 * process ends.
 */
#include "engine/render/TtfText.h"

#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/render/TexturedQuad.h"

namespace engine {

namespace {

// The fonts open by (path, pixel size). Whatever is still open when the
// process ends is closed then, so a program that never calls closeTtfFonts
// leaks nothing. After SDL_ttf has been shut down they cannot be closed.
struct OpenFonts : std::map<std::pair<std::string, int>, TTF_Font*> {
    ~OpenFonts() {
        if (!TTF_WasInit()) return;
        for (auto& [key, font] : *this)
            if (font) TTF_CloseFont(font);
    }
};

OpenFonts& openFonts() {
    static OpenFonts fonts;
    return fonts;
}

// Names already reported, so a label made every frame logs once.
std::set<std::string>& reportedFonts() {
    static std::set<std::string> names;
    return names;
}

// The key alone decides whether a message is new; the prefixes "open:", "none:" and "missing:"
// keep the kinds of problem apart for one name.
void reportOnce(const std::string& key, const char* format, const std::string& a, const std::string& b) {
    if (reportedFonts().insert(key).second) log(format, a.c_str(), b.c_str());
}

bool ensureTtf() {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    log("TtfText: SDL_ttf does not start: %s", TTF_GetError());
    return false;
}

TTF_Font* openFont(const std::string& path, int pixelSize) {
    if (!ensureTtf()) return nullptr;
    // A stored null counts as found, so a font that failed returns null at once until
    // closeTtfFonts empties the table.
    auto key = std::make_pair(path, pixelSize);
    auto found = openFonts().find(key);
    if (found != openFonts().end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    // The key leaves out the size, so a bad path asked for at several sizes is logged once.
    if (!font) reportOnce("open:" + path, "TtfText: cannot open font %s: %s", path, TTF_GetError());
    openFonts()[key] = font; // a font that does not open is not tried again
    return font;
}

std::string fontFileFor(const std::string& name) {
    FileUtils& files = FileUtils::shared();
    std::string path = files.fullPathForFilename(name);
    // The exact name wins; "Title" is looked up as "Title.ttf" only after "Title" itself is not
    // found.
    if (path.empty() && !name.ends_with(".ttf")) path = files.fullPathForFilename(name + ".ttf");
    return path;
}

int toTtfAlign(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlignment::Left:
        break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

} // namespace

// Searched like any file, then at the data folder's top (search paths
// usually name only the profile folders).
std::string fallbackTtfFontPath() {
    FileUtils& files = FileUtils::shared();
    std::string found = files.fullPathForFilename(kFallbackFontFile);
    if (!found.empty()) return found;
    std::filesystem::path atRoot = std::filesystem::path(files.resourceRoot()) / kFallbackFontFile;
    // With an error code passed in, a failing file check returns false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(atRoot, error) ? atRoot.string() : std::string();
}

std::string resolveTtfFont(const std::string& name) {
    std::string path = fontFileFor(name);
    // Opening at 12 pixels tests that the file really is a font. The handle stays in the table,
    // and rendering at another size adds its own entry.
    if (!path.empty() && openFont(path, 12)) return path;
    std::string fallback = fallbackTtfFontPath();
    if (fallback.empty()) {
        reportOnce("none:" + name, "TtfText: font %s not found and the fallback %s is missing", name,
                   kFallbackFontFile);
        return {};
    }
    reportOnce("missing:" + name, "TtfText: font %s not found, using %s", name, fallback);
    // The fallback is not opened here, so a fallback that cannot be read shows up only in
    // renderTtfText.
    return fallback;
}

Texture* renderTtfText(const std::string& utf8, const std::string& fontPath, float pointSize, float wrapWidth,
                       TextAlignment alignment, float contentScale) {
    if (utf8.empty() || fontPath.empty()) return nullptr;
    // Points become whole pixels, at least 1: 24 points at scale 1.5 open the font at 36.
    int pixelSize = std::max(1, int(std::lround(pointSize * contentScale)));
    TTF_Font* font = openFont(fontPath, pixelSize);
    if (!font) return nullptr;
    // Alignment is state on the font handle, which labels share through the table, so it has to be
    // set before each render.
    TTF_SetFontWrappedAlign(font, toTtfAlign(alignment));
    Uint32 wrapPixels = wrapWidth > 0 ? Uint32(std::lround(wrapWidth * contentScale)) : 0;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), {255, 255, 255, 255}, wrapPixels);
    // RGBA32 fixes the byte order as r, g, b, a on any platform. A failed render leaves `rgba`
    // null too, so both failures meet in the check below.
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (!rgba) {
        log("TtfText: cannot render \"%s\" in %s: %s", utf8.c_str(), fontPath.c_str(), SDL_GetError());
        return nullptr;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(image.pixelCount() * 4);
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4,
    // while the image is tightly packed.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4, image.rgba.begin() + std::ptrdiff_t(y) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return Texture::create(std::move(image), contentScale);
}

void drawTextTexture(RenderQueue& queue, const Texture& text, const AffineTransform& world, Size box,
                     TextAlignment alignment, Color4B color) {
    Size size = text.getContentSize();
    // SDL_ttf aligns the lines among themselves; the block sits in the box.
    float x = alignment == TextAlignment::Left     ? 0
              : alignment == TextAlignment::Center ? (box.width - size.width) / 2
                                                   : box.width - size.width;
    // The y offset puts the block against the top of the box: a 120x30 text centred in a 200x40
    // box lands at (40, 10).
    addTexturedQuad(queue, text, world, Rect(Point(x, box.height - size.height), size),
                    Rect(Point(), text.getContentSizeInPixels()), color);
}

void closeTtfFonts() {
    // Handles are closed before the map forgets them. Clearing both tables also means failed fonts
    // are tried, and problems logged, afresh.
    for (auto& [key, font] : openFonts())
        if (font) TTF_CloseFont(font);
    openFonts().clear();
    reportedFonts().clear();
}

} // namespace engine
