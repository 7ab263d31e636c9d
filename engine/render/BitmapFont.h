#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A bitmap font as a BMFont text file (".fnt") describes it: glyph rectangles
// on one or more page images, offsets and advances, kerning pairs. All
// values are in the pages' pixels.
struct BitmapFont {
    struct Glyph {
        Rect rect; // on its page, top-left origin
        float xOffset = 0;
        float yOffset = 0; // from the top of the line down to the glyph's top
        float xAdvance = 0;
        int page = 0;
    };

    std::string face;
    float lineHeight = 0;
    float base = 0;
    std::vector<std::string> pages; // image file per page id, relative to the .fnt file
    std::unordered_map<char32_t, Glyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, float> kernings;

    // Reads the text form. Malformed lines are skipped; a file without a
    // "common" line, pages or glyphs is not a font: nullopt and `error` says why.
    static std::optional<BitmapFont> parse(std::string_view text, std::string& error);

    const Glyph* glyph(char32_t code) const;
    float kerning(char32_t first, char32_t second) const;
};

// One glyph placed by `layoutText`, in pixels, top-left origin.
struct PlacedGlyph {
    const BitmapFont::Glyph* glyph;
    Point topLeft;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Size size;                     // the block: lines × line height, widest line or the given width
    std::vector<char32_t> missing; // code points the font has no glyph for, in order, once each
};

// Lines break at "\n" and, with `width` > 0, before a word that would pass the
// width (a word wider than the width stands alone on its line). Each line is
// aligned within the block.
TextLayout layoutText(const BitmapFont& font, std::u32string_view text, float width, TextAlignment alignment);

// UTF-8 to code points; an invalid byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

} // namespace engine
