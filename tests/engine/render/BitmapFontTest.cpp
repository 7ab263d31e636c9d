/*
 * Checks three stages of text handling as plain data, with no drawing: parsing a font description,
 * laying out a string into glyph positions, and decoding UTF-8. The parsing tests feed either the
 * tiny.fnt fixture or short inline texts, and expect bad lines to be dropped while a text that is
 * no font at all fails with a reason. The layout tests pass the parsed fixture to layoutText, so
 * their expected positions rest on its metrics: line height 12 and advances of 7 for "A" and 8 for
 * "C".
 */
#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/render/BitmapFont.h"

using namespace engine;

namespace {

// A failed parse is recorded with the parser's message and an empty font is returned. EXPECT is
// used since gtest's ASSERT macros need a function returning void.
BitmapFont loadTiny() {
    std::string error;
    auto font = BitmapFont::parse(FileUtils::readFile(WUMPO_FIXTURES "/render/tiny.fnt"), error);
    EXPECT_TRUE(font) << error;
    return font.value_or(BitmapFont{});
}

TEST(BitmapFontTest, ReadsCommonPagesCharsAndKernings) {
    BitmapFont font = loadTiny();
    EXPECT_EQ(font.face, "Tiny");
    EXPECT_EQ(font.lineHeight, 12);
    EXPECT_EQ(font.base, 10);
    ASSERT_EQ(font.pages.size(), 2u);
    EXPECT_EQ(font.pages[1], "tiny_1.png");
    ASSERT_NE(font.glyph(U'C'), nullptr);
    EXPECT_EQ(font.glyph(U'C')->rect, Rect(16, 0, 6, 10));
    EXPECT_EQ(font.glyph(U'C')->xOffset, 1);
    EXPECT_EQ(font.glyph(U'C')->xAdvance, 8);
    EXPECT_EQ(font.glyph(U'D')->page, 1);
    EXPECT_EQ(font.glyph(U'D')->yOffset, 2);
    EXPECT_EQ(font.kerning(U'A', U'B'), -2);
    // Kerning belongs to an ordered pair; a pair without an entry gives 0.
    EXPECT_EQ(font.kerning(U'B', U'A'), 0);
    EXPECT_EQ(font.glyph(U'Z'), nullptr);
}

TEST(BitmapFontTest, QuotedValuesKeepSpacesAndBadLinesAreSkipped) {
    std::string error;
    auto font = BitmapFont::parse("info face=\"Two Words\" size=8\r\n"
                                  "common lineHeight=9 base=7 pages=1\r\n"
                                  "page id=0 file=\"my page.png\"\r\n"
                                  "char id=x x=1\r\n" // id not a number: skipped
                                  "char id=49 x=1 y=2 width=3 height=4 xadvance=5\r\n"
                                  "kerning first=49 second=\r\n" // incomplete: skipped
                                  "garbage = = \"\r\n",
                                  error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->face, "Two Words");
    EXPECT_EQ(font->pages[0], "my page.png");
    // Of the two char lines just id 49, the character "1", survives; the broken ones must not make
    // the whole parse fail.
    EXPECT_EQ(font->glyphs.size(), 1u);
    EXPECT_EQ(font->glyph(U'1')->rect, Rect(1, 2, 3, 4));
    EXPECT_TRUE(font->kernings.empty());
}

TEST(BitmapFontTest, TextsThatAreNotFontsSayWhy) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text lacks one thing the parser needs, and the message is compared word for word.
    const Case cases[] = {
        {"", "no common line"},
        {"common lineHeight=9\nchar id=65 width=1\n", "pages missing"},
        {"common lineHeight=9\npage id=1 file=\"b.png\"\nchar id=65\n", "pages missing"}, // page 0 unnamed
        {"common lineHeight=9\npage id=0 file=\"a.png\"\n", "no glyphs"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(BitmapFont::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(BitmapFontTest, LayoutAppliesOffsetsAdvancesAndKerning) {
    BitmapFont font = loadTiny();
    // A width of 0 means no wrapping.
    TextLayout layout = layoutText(font, U"ABC", 0, TextAlignment::Left);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[0].topLeft, Point(0, 1));
    EXPECT_EQ(layout.glyphs[1].topLeft, Point(5, 1));  // 7 advance, -2 kerning
    EXPECT_EQ(layout.glyphs[2].topLeft, Point(13, 1)); // xoffset 1
    // The pen goes 0, 7 - 2 = 5, 5 + 7 = 12, and "C" advances 8 more to 20. The width is the final
    // pen position, not the right edge of the last picture.
    EXPECT_EQ(layout.size, Size(20, 12));
    EXPECT_TRUE(layout.missing.empty());
}

TEST(BitmapFontTest, LinesBreakAtNewlinesAndWrapAtWordsWithinTheWidth) {
    BitmapFont font = loadTiny();
    // "AB" is 12 wide, "AB C" 20: a width of 16 wraps before "C" and drops the space.
    TextLayout wrapped = layoutText(font, U"AB C\nD", 16, TextAlignment::Left);
    ASSERT_EQ(wrapped.glyphs.size(), 4u);
    EXPECT_EQ(wrapped.glyphs[2].topLeft, Point(1, 13)); // second line, at its start
    EXPECT_EQ(wrapped.glyphs[3].topLeft, Point(0, 26)); // third line (after "\n")
    // The block takes the given width of 16, though its widest line is 12, and three lines of 12
    // make 36.
    EXPECT_EQ(wrapped.size, Size(16, 36));
}

TEST(BitmapFontTest, CentredLinesShareTheBlockWidth) {
    BitmapFont font = loadTiny();
    TextLayout centred = layoutText(font, U"A\nABC", 0, TextAlignment::Center);
    ASSERT_EQ(centred.glyphs.size(), 4u);
    EXPECT_EQ(centred.size.width, 20); // "ABC" advances 20; "A" 7
    EXPECT_EQ(centred.glyphs[0].topLeft.x, (20 - 7) / 2.0f);
    // With a width given, even a single short line is aligned within that width.
    TextLayout right = layoutText(font, U"A", 30, TextAlignment::Right);
    EXPECT_EQ(right.glyphs[0].topLeft.x, 30 - 7);
}

TEST(BitmapFontTest, MissingGlyphsAreSkippedAndReportedOnce) {
    BitmapFont font = loadTiny();
    TextLayout layout = layoutText(font, U"AZZB", 0, TextAlignment::Left);
    EXPECT_EQ(layout.glyphs.size(), 2u);
    ASSERT_EQ(layout.missing.size(), 1u);
    EXPECT_EQ(layout.missing[0], U'Z');
}

TEST(BitmapFontTest, Utf8DecodesAndMarksBrokenBytes) {
    EXPECT_EQ(decodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"A\u00E9\u20AC\U0001F600");
    EXPECT_EQ(decodeUtf8("\xC3"), U"\uFFFD");   // cut short
    EXPECT_EQ(decodeUtf8("\xFFx"), U"\uFFFDx"); // never a lead byte
    // The byte after E2 is no continuation, so E2 alone is replaced, "(" is decoded as usual, and
    // the stray A1 is replaced too.
    EXPECT_EQ(decodeUtf8("\xE2\x28\xA1"), U"\uFFFD(\uFFFD");
}

} // namespace
