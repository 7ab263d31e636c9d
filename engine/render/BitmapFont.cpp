/*
 * Reads the text form of a .fnt file into a BitmapFont and lays text out with it. Parsing goes
 * line by line: `splitLine` cuts a line into a tag and pairs, and the tag decides which part of
 * the font they fill. Layout takes decoded code points and feeds words, with the spaces before
 * them, to a LineBuilder that places glyphs from x 0; alignment shifts whole lines once their
 * widths are known. Placed glyphs point into the font's glyph map, so the font must outlive the
 * layout.
 */
#include "engine/render/BitmapFont.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

// One line of a .fnt file: a tag, then key=value pairs; values may be quoted.
struct FntLine {
    // Tag and values are views into the text being parsed, so whatever the font keeps is copied
    // into strings.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> values;

    // The first pair wins when a key is repeated.
    std::optional<std::string_view> text(std::string_view key) const {
        for (const auto& [k, v] : values)
            if (k == key) return v;
        return std::nullopt;
    }
    // A whole value that fits an int; none for anything else.
    std::optional<int> integer(std::string_view key) const {
        auto value = text(key);
        if (!value) return std::nullopt;
        int parsed = 0;
        auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), parsed);
        // The end check refuses trailing characters: "12px" and "1.5" give none, as does a number
        // too large for an int.
        if (ec != std::errc() || end != value->data() + value->size()) return std::nullopt;
        return parsed;
    }
    // Goes through `integer`, so a value with a fraction gives none and the callers' default
    // applies.
    std::optional<float> number(std::string_view key) const {
        auto value = integer(key);
        return value ? std::optional<float>(float(*value)) : std::nullopt;
    }
    // A Unicode code point; none for a value outside them.
    std::optional<char32_t> codePoint(std::string_view key) const {
        auto value = integer(key);
        if (!value || *value < 0 || *value > 0x10FFFF) return std::nullopt;
        return char32_t(*value);
    }
};

// Counting '\r' as a space lets files with CRLF line ends parse like the others.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

FntLine splitLine(std::string_view line) {
    FntLine parsed;
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < line.size() && isSpace(line[i]))
            ++i;
    };
    // Moves the shared `i` to the space or '=' that ended the word; the word is empty if `i`
    // already stood on one.
    auto word = [&] {
        std::size_t start = i;
        while (i < line.size() && !isSpace(line[i]) && line[i] != '=')
            ++i;
        return line.substr(start, i - start);
    };
    skipSpaces();
    parsed.tag = word();
    for (;;) {
        skipSpaces();
        if (i >= line.size()) break;
        std::string_view key = word();
        // The '=' must follow its key directly; a word without one is dropped.
        if (i >= line.size() || line[i] != '=') {
            if (key.empty()) ++i; // a stray '=' or quote: step over it
            continue;
        }
        ++i;
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            // Quotes let a value hold spaces. There are no escapes, and without a closing quote
            // the value runs to the end of the line.
            std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) close = line.size();
            value = line.substr(i + 1, close - i - 1);
            i = std::min(close + 1, line.size());
        } else {
            // An unquoted value ends only at a space, so a=b=c gives the value "b=c".
            std::size_t start = i;
            while (i < line.size() && !isSpace(line[i]))
                ++i;
            value = line.substr(start, i - start);
        }
        parsed.values.emplace_back(key, value);
    }
    return parsed;
}

void readChar(const FntLine& line, BitmapFont& font) {
    auto id = line.codePoint("id");
    // Without a usable id there is nothing to store the glyph under; other missing numbers become
    // 0.
    if (!id) return;
    BitmapFont::Glyph glyph;
    glyph.rect = Rect(line.number("x").value_or(0), line.number("y").value_or(0),
                      line.number("width").value_or(0), line.number("height").value_or(0));
    glyph.xOffset = line.number("xoffset").value_or(0);
    glyph.yOffset = line.number("yoffset").value_or(0);
    glyph.xAdvance = line.number("xadvance").value_or(0);
    glyph.page = line.integer("page").value_or(0);
    // A repeated id replaces the earlier glyph.
    font.glyphs[*id] = glyph;
}

void readPage(const FntLine& line, BitmapFont& font) {
    auto id = line.integer("id");
    auto file = line.text("file");
    // A page id is an index; a huge one would be a bad file, not a font.
    if (!id || !file || *id < 0 || *id > 255) return;
    std::size_t index = std::size_t(*id);
    // Pages may come in any order: page 2 alone makes a list of three, and the names still empty
    // at the end make `parse` fail.
    if (font.pages.size() <= index) font.pages.resize(index + 1);
    font.pages[index] = std::string(*file);
}

} // namespace

// Lines with other tags are skipped. `error` is written only on failure.
std::optional<BitmapFont> BitmapFont::parse(std::string_view text, std::string& error) {
    BitmapFont font;
    bool hasCommon = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // Without a newline left, the rest of the text was the last line and the loop ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        FntLine line = splitLine(raw);
        if (line.tag == "info") {
            font.face = std::string(line.text("face").value_or(""));
        } else if (line.tag == "common") {
            hasCommon = true;
            font.lineHeight = line.number("lineHeight").value_or(0);
            font.base = line.number("base").value_or(0);
        } else if (line.tag == "page") {
            readPage(line, font);
        } else if (line.tag == "char") {
            readChar(line, font);
        } else if (line.tag == "kerning") {
            auto first = line.codePoint("first"), second = line.codePoint("second");
            auto amount = line.number("amount");
            // A pair lacking one of its three values is left out, which reads as no kerning.
            if (first && second && amount) font.kernings[{*first, *second}] = *amount;
        }
    }
    // none_of is true for an empty list, so that case needs its own test.
    bool pagesNamed = !font.pages.empty() &&
                      std::none_of(font.pages.begin(), font.pages.end(), [](auto& p) { return p.empty(); });
    if (!hasCommon)
        error = "no common line";
    else if (!pagesNamed)
        error = "pages missing";
    else if (font.glyphs.empty())
        error = "no glyphs";
    else
        return font;
    return std::nullopt;
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t code) const {
    auto found = glyphs.find(code);
    return found == glyphs.end() ? nullptr : &found->second;
}

float BitmapFont::kerning(char32_t first, char32_t second) const {
    // The order of the pair matters: the kerning of A before V says nothing about V before A.
    auto found = kernings.find({first, second});
    return found == kernings.end() ? 0.0f : found->second;
}

namespace {

// Collects glyphs per line, with y running down from the top of the text. `widths` has one entry
// for each of `lines`, and both start with one empty line. `pen` is where the next glyph goes;
// `previous` is the last code placed, 0 at a line's start so no kerning crosses a break.
struct LineBuilder {
    const BitmapFont& font;
    TextLayout& layout;
    std::vector<std::vector<PlacedGlyph>> lines{{}};
    std::vector<float> widths{0};
    float pen = 0;
    char32_t previous = 0;

    void newLine() {
        lines.emplace_back();
        widths.push_back(0);
        pen = 0;
        previous = 0;
    }
    // Places glyphs at the pen, on the current line.
    void place(std::u32string_view word) {
        for (char32_t code : word) {
            const BitmapFont::Glyph* glyph = font.glyph(code);
            // A missing code is listed once and takes no width. `previous` stays, so the glyphs on
            // either side of it are kerned as neighbours.
            if (!glyph) {
                if (std::find(layout.missing.begin(), layout.missing.end(), code) == layout.missing.end())
                    layout.missing.push_back(code);
                continue;
            }
            if (previous) pen += font.kerning(previous, code);
            // On the third line, with a line height of 20 and an offset of 3, the top is 2 * 20 +
            // 3 = 43.
            float top = float(lines.size() - 1) * font.lineHeight + glyph->yOffset;
            lines.back().push_back({glyph, Point(pen + glyph->xOffset, top)});
            // A glyph may reach past its advance. At pen 10 with offset 1, width 12 and advance 11
            // its edge is 23 but the pen ends at 21, so the line is 23 wide.
            widths.back() = std::max(widths.back(), pen + glyph->xOffset + glyph->rect.size.width);
            pen += glyph->xAdvance;
            previous = code;
        }
        // Spaces often have an empty rectangle, so their width counts through the pen.
        widths.back() = std::max(widths.back(), pen);
    }
    // Must advance just as `place` does, kerning and missing codes included, or lines would wrap
    // at the wrong word. It starts from `before` and leaves the builder unchanged.
    float measure(std::u32string_view word, char32_t before) const {
        float advance = 0;
        for (char32_t code : word) {
            const BitmapFont::Glyph* glyph = font.glyph(code);
            if (!glyph) continue;
            if (before) advance += font.kerning(before, code);
            advance += glyph->xAdvance;
            before = code;
        }
        return advance;
    }
};

} // namespace

TextLayout layoutText(const BitmapFont& font, std::u32string_view text, float width,
                      TextAlignment alignment) {
    TextLayout layout;
    LineBuilder builder{font, layout};
    // Spaces wait for the next word: a line that wraps drops them, so they
    // neither start the next line nor widen the one they end.
    std::u32string pending;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == U'\n') {
            // Spaces before a written line break are placed, unlike those at a wrap, and so widen
            // their line.
            builder.place(pending);
            pending.clear();
            builder.newLine();
            ++i;
            continue;
        }
        // A piece is a run of spaces only or of other characters only; a tab counts as part of a
        // word.
        bool space = text[i] == U' ';
        std::size_t end = i;
        while (end < text.size() && text[end] != U'\n' && (text[end] == U' ') == space)
            ++end;
        std::u32string_view piece = text.substr(i, end - i);
        i = end;
        if (space) {
            pending += piece;
            continue;
        }
        // A width of 0 or less turns wrapping off. A word at the start of a line stays there even
        // if too wide, since a new line would not help. With width 100, pen 80, a space of 5 and a
        // word of 20, 105 is too much: the word moves to x 0 of the next line.
        if (width > 0 && builder.pen > 0 &&
            builder.pen + builder.measure(pending + std::u32string(piece), builder.previous) > width) {
            builder.newLine();
            pending.clear();
        }
        builder.place(pending);
        builder.place(piece);
        pending.clear();
    }
    builder.place(pending);
    // There is at least one line, so max_element has an entry to return.
    float blockWidth = width > 0 ? width : *std::max_element(builder.widths.begin(), builder.widths.end());
    for (std::size_t line = 0; line < builder.lines.size(); ++line) {
        // Negative for a line wider than the block: 120 in 100 gives -20, so centred text starts
        // at -10 and right-aligned text at -20.
        float slack = blockWidth - builder.widths[line];
        float shift = alignment == TextAlignment::Left     ? 0
                      : alignment == TextAlignment::Center ? slack / 2
                                                           : slack;
        for (PlacedGlyph placed : builder.lines[line]) {
            placed.topLeft.x += shift;
            layout.glyphs.push_back(placed);
        }
    }
    // Empty text still has one line, and so one line height.
    layout.size = Size(blockWidth, float(builder.lines.size()) * font.lineHeight);
    return layout;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string decoded;
    // Each code uses up at least one byte, so this is enough room.
    decoded.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The number of bytes that follow the lead byte; -1 for a byte that cannot start a
        // sequence.
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        // The last byte of the sequence must lie inside the text, so the loop reads nothing past
        // the end.
        bool valid = extra >= 0 && i + std::size_t(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            // Each following byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 0x29 gives
            // 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            decoded.push_back(U'\uFFFD');
            // Steps over one byte only, so a good character right after a broken one is kept. A
            // text ending in E2 82 gives two replacement characters.
            ++i;
            continue;
        }
        decoded.push_back(code);
        i += std::size_t(extra) + 1;
    }
    return decoded;
}

} // namespace engine
