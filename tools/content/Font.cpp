/*
 * Turns a font description into a page picture and the text file that describes it. The statements
 * are read and checked, each code point the font provides is drawn, outlined and measured, the
 * pictures are packed on one page, and the text records where each landed. Glyphs, pictures and
 * placements are matched by index, so their order must stay the same from packing to writing. With
 * profiles the whole run is repeated at each scale, and the first failure ends it.
 */
#include "Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Output.h"
#include "Source.h"

namespace content {

namespace {

// The packer gets this gap and the text file states it as the spacing, so both must come from the
// same constant.
constexpr int kPadding = 2;

struct FontSource {
    std::filesystem::path ttf;
    int size = 0;
    // The range starts out empty, so a source without "chars" fails the check in readFont.
    int first = 0, last = -1;
    int outline = 0;
    Rgba outlineColour;
    int pageWidth = 0, pageHeight = 0;
    std::vector<std::pair<std::string, double>> profiles; // resource folder, scale
};

// The offsets run from the pen and the top of the line to the picture's top-left corner, outline
// included; xAdvance is how far the pen then moves.
struct Glyph {
    char32_t code;
    Canvas picture;
    int xOffset, yOffset, xAdvance;
};

using FontHandle = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Stores one statement's values straight into `font`. A repeated statement overwrites the earlier
// one, except "profile", which adds to the list.
bool readStatement(const Source& source, const SourceLine& line, FontSource& font) {
    const std::string& statement = line.words[0];
    if (statement == "ttf") {
        if (!source.expectWords(line, 1)) return false;
        // An absolute path in the source replaces the folder when joined with /, so both kinds of
        // path work.
        font.ttf = source.path().parent_path() / line.words[1];
        return true;
    }
    if (statement == "size") return source.expectWords(line, 1) && source.integer(line, 1, font.size);
    if (statement == "chars")
        return source.expectWords(line, 2) && source.integer(line, 1, font.first) &&
               source.integer(line, 2, font.last);
    if (statement == "outline")
        return source.expectWords(line, 2) && source.integer(line, 1, font.outline) &&
               source.colour(line, 2, font.outlineColour);
    if (statement == "page")
        return source.expectWords(line, 2) && source.integer(line, 1, font.pageWidth) &&
               source.integer(line, 2, font.pageHeight);
    if (statement == "profile") {
        double scale = 0;
        if (!source.expectWords(line, 2) || !source.number(line, 2, scale)) return false;
        font.profiles.emplace_back(line.words[1], scale);
        return true;
    }
    return source.fail(line, "unknown statement \"" + statement + "\"");
}

// The defaults of the required values fail these checks, so a statement left out is caught in the
// same way as a bad value. Only the outline and the profiles may be missing.
bool readFont(const Source& source, FontSource& font) {
    for (const SourceLine& line : source.lines())
        if (!readStatement(source, line, font)) return false;
    if (font.ttf.empty()) return source.fail("no \"ttf FILE\"");
    if (font.size <= 0) return source.fail("no \"size PIXELS\"");
    if (font.first < 0 || font.last < font.first) return source.fail("no \"chars FIRST LAST\"");
    if (font.outline < 0 || font.outline > 8) return source.fail("an outline is 0 to 8 pixels");
    if (font.pageWidth <= 0 || font.pageHeight <= 0) return source.fail("no \"page W H\"");
    return true;
}

// The glyph's coverage as SDL_ttf draws it on a line-high strip, cropped to
// its ink; `left`/`top` say where the crop began in the strip.
std::optional<Canvas> inkOf(TTF_Font* font, char32_t code, int& left, int& top) {
    // Drawn in opaque white, so the alpha channel alone carries the glyph's coverage.
    SurfaceHandle drawn(TTF_RenderGlyph32_Blended(font, Uint32(code), {255, 255, 255, 255}), SDL_FreeSurface);
    if (!drawn) return std::nullopt;
    // RGBA32 puts the bytes in the order r, g, b, a in memory on every platform, which is why
    // alpha can be read at byte 3. Rows are stepped by pitch because they may be padded.
    SurfaceHandle rgba(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) return std::nullopt;
    auto alpha = [&](int x, int y) {
        return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    // The box starts inside out and each inked pixel widens it: ink in columns 3 to 7 gives x0 3,
    // x1 7 and a width of 5. Without ink x1 stays -1, the width comes out at or below zero and is
    // raised to 0, giving an empty canvas.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    left = x1 < 0 ? 0 : x0;
    top = y1 < 0 ? 0 : y0;
    Canvas ink(std::max(0, x1 - x0 + 1), std::max(0, y1 - y0 + 1));
    // Blending white over a transparent pixel leaves white with the coverage as its alpha, which
    // is what outlined reads back.
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            ink.blend(x, y, {255, 255, 255, 255}, alpha(x0 + x, y0 + y));
    return ink;
}

// The white glyph over its outline: the ink grown by `radius` pixels (a disc).
Canvas outlined(const Canvas& ink, int radius, Rgba colour) {
    // A blank glyph stays empty instead of becoming a transparent square of twice the radius, and
    // rasterise recognises blanks by the same zero width.
    if (ink.width() == 0) return Canvas(0, 0);
    // The ink's pixel (0, 0) lands at (radius, radius), so the outline has room on all four sides.
    Canvas out(ink.width() + 2 * radius, ink.height() + 2 * radius);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int grown = 0;
            // The pixel takes the strongest ink alpha within the disc, so the outline keeps the
            // soft edge of the glyph. With radius 0 the disc is the pixel itself, and a source
            // without an outline leaves the colour transparent, so nothing is laid under the ink.
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    int sx = x - radius + dx, sy = y - radius + dy;
                    if (dx * dx + dy * dy <= radius * radius && sx >= 0 && sy >= 0 && sx < ink.width() &&
                        sy < ink.height())
                        grown = std::max(grown, int(ink.at(sx, sy).a));
                }
            out.blend(x, y, colour, grown);
        }
    }
    // The ink goes on second, so it covers the outline wherever the two overlap.
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            out.blend(x + radius, y + radius, {255, 255, 255, 255}, ink.at(x, y).a);
    return out;
}

bool rasterise(const Source& source, const FontSource& fontSource, TTF_Font* font,
               std::vector<Glyph>& glyphs) {
    for (int code = fontSource.first; code <= fontSource.last; ++code) {
        // A code point missing from the font is skipped, so a wide range may have gaps; only a
        // range with no glyph at all fails, after the loop.
        if (!TTF_GlyphIsProvided32(font, Uint32(code))) continue;
        int minX, maxX, minY, maxY, advance;
        if (TTF_GlyphMetrics32(font, Uint32(code), &minX, &maxX, &minY, &maxY, &advance) != 0)
            return source.fail("no metrics for glyph " + std::to_string(code) + ": " + TTF_GetError());
        // The x offset is the ink's start less the pen's place in the strip and the outline. With
        // minX -2, left 0 and an outline of 1 the pen is at 2, so the offset is 0 - 2 - 1 = -3.
        int left = 0, top = 0;
        std::optional<Canvas> ink = inkOf(font, char32_t(code), left, top);
        if (!ink) return source.fail("cannot draw glyph " + std::to_string(code) + ": " + TTF_GetError());
        // SDL_ttf shifts a glyph that reaches left of the pen so it starts at 0.
        int penInStrip = std::max(0, -minX);
        // A space with advance 10 and an outline of 2 is stored with advance 14 and both offsets
        // 0.
        bool blank = ink->width() == 0; // a space: an advance and nothing to draw
        // The outlines of the letters either side of a space reach into it;
        // its advance grows by both, so words stay as far apart as the font sets them.
        glyphs.push_back({char32_t(code), outlined(*ink, fontSource.outline, fontSource.outlineColour),
                          blank ? 0 : left - penInStrip - fontSource.outline,
                          blank ? 0 : top - fontSource.outline,
                          blank ? advance + 2 * fontSource.outline : advance});
    }
    if (glyphs.empty()) return source.fail("the font has none of the chars asked for");
    return true;
}

// placed[i] must belong to glyphs[i]. The page size written here has to be the one the glyphs were
// packed with, since readers of the format divide by it to find texture coordinates.
std::string fntText(const FontSource& fontSource, TTF_Font* font, const std::vector<Glyph>& glyphs,
                    const std::vector<Placed>& placed, const std::string& png) {
    // The font may carry no family name, in which case the pointer is null and must not be
    // streamed.
    const char* family = TTF_FontFaceFamilyName(font);
    std::ostringstream out;
    out << "info face=\"" << (family ? family : "") << "\" size=" << fontSource.size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << kPadding << ',' << kPadding << " outline=" << fontSource.outline << '\n'
        << "common lineHeight=" << TTF_FontHeight(font) << " base=" << TTF_FontAscent(font)
        << " scaleW=" << fontSource.pageWidth << " scaleH=" << fontSource.pageHeight << " pages=1 packed=0\n"
        << "page id=0 file=\"" << png << "\"\n"
        << "chars count=" << glyphs.size() << '\n';
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        out << "char id=" << std::uint32_t(g.code) << " x=" << placed[i].x << " y=" << placed[i].y
            << " width=" << g.picture.width() << " height=" << g.picture.height() << " xoffset=" << g.xOffset
            << " yoffset=" << g.yOffset << " xadvance=" << g.xAdvance << " page=0 chnl=15\n";
    }
    // The count stands ahead of the kerning lines but is known only after all pairs are tried, so
    // the lines are gathered apart. Every ordered pair is looked up: 95 glyphs make 9025 lookups.
    // Without any kerning the section is left out.
    std::ostringstream kernings;
    std::size_t count = 0;
    for (const Glyph& first : glyphs)
        for (const Glyph& second : glyphs)
            if (int amount = TTF_GetFontKerningSizeGlyphs32(font, Uint32(first.code), Uint32(second.code))) {
                kernings << "kerning first=" << std::uint32_t(first.code)
                         << " second=" << std::uint32_t(second.code) << " amount=" << amount << '\n';
                ++count;
            }
    if (count) out << "kernings count=" << count << '\n' << kernings.str();
    return out.str();
}

} // namespace

namespace {

// Builds one page and its text from values that are already scaled. The text is written only after
// the picture was saved, and it names the picture without its folder because the two lie side by
// side.
bool makeFont(const Source& source, const FontSource& fontSource, const std::filesystem::path& outBase) {
    FontHandle font(TTF_OpenFont(fontSource.ttf.c_str(), fontSource.size), TTF_CloseFont);
    if (!font) return source.fail("cannot open " + fontSource.ttf.string() + ": " + TTF_GetError());
    std::vector<Glyph> glyphs;
    if (!rasterise(source, fontSource, font.get(), glyphs)) return false;
    // These pointers reach into `glyphs`, so that vector must not grow or be reordered while they
    // are in use.
    std::vector<const Canvas*> pictures;
    for (const Glyph& glyph : glyphs)
        pictures.push_back(&glyph.picture);
    auto page = packPage(pictures, fontSource.pageWidth, fontSource.pageHeight, kPadding);
    if (!page) return source.fail("the glyphs do not fit on the page");
    std::filesystem::path png = withExtension(outBase, ".png");
    return savePng(page->canvas, png) &&
           writeText(fntText(fontSource, font.get(), glyphs, page->placed, png.filename().string()),
                     withExtension(outBase, ".fnt"));
}

} // namespace

bool buildFont(const std::filesystem::path& sourcePath, const std::filesystem::path& data,
               const std::filesystem::path& outBase) {
    Source source;
    FontSource fontSource;
    if (!source.read(sourcePath) || !readFont(source, fontSource)) return false;
    // Without profiles the result goes to outBase; with them outBase is not used, and each profile
    // writes under its own folder in the data folder.
    if (fontSource.profiles.empty()) return makeFont(source, fontSource, outBase);
    for (const auto& [folder, scale] : fontSource.profiles) {
        FontSource scaled = fontSource;
        // The glyphs are drawn anew at the scaled size rather than resampled, so offsets, advances
        // and kerning follow from the font. Halves round away from zero: size 33 at scale 0.5
        // becomes 17.
        scaled.size = int(std::lround(fontSource.size * scale));
        scaled.outline = int(std::lround(fontSource.outline * scale));
        scaled.pageWidth = int(std::lround(fontSource.pageWidth * scale));
        scaled.pageHeight = int(std::lround(fontSource.pageHeight * scale));
        // Files written for earlier profiles stay in place when a later one fails.
        if (!makeFont(source, scaled, data / folder / sourcePath.stem())) return false;
    }
    return true;
}

} // namespace content
