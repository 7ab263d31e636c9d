/*
 * Shows text either as glyph quads from a bitmap font or, when that font cannot be loaded, as one
 * rendered TTF texture. Construction loads the font, and from then on whether `font_` is set picks
 * the path. Each new string is laid out at once, which builds the glyph list or the texture and
 * sets the content size; drawing only uses that result. Parsed fonts are shared between labels
 * through a process-wide registry. Bitmap layout works in font pixels, and `pixelsPerPoint_`
 * converts to node points.
 */
#include "engine/scene/BitmapLabel.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/TexturedQuad.h"
#include "engine/render/TtfText.h"

namespace engine {

namespace {

// Parsed fonts by full path (a file that is not a font is remembered as
// null so it is reported once) and the names already reported missing.
struct FontRegistry {
    std::map<std::string, std::shared_ptr<const BitmapFont>> fonts;
    std::set<std::string> reportedMissing;
};

FontRegistry& registry() {
    static FontRegistry fonts;
    return fonts;
}

std::shared_ptr<const BitmapFont> parsedFont(const std::string& fullPath) {
    auto& fonts = registry().fonts;
    auto found = fonts.find(fullPath);
    if (found != fonts.end()) return found->second;
    std::string error;
    std::optional<BitmapFont> font = BitmapFont::parse(FileUtils::readFile(fullPath), error);
    std::shared_ptr<const BitmapFont> parsed;
    if (font) {
        parsed = std::make_shared<const BitmapFont>(std::move(*font));
    } else {
        log("BitmapLabel: %s is not a bitmap font (%s), using %s", fullPath.c_str(), error.c_str(),
            kFallbackFontFile);
    }
    fonts[fullPath] = parsed;
    return parsed;
}

} // namespace

// Labels hold their own shared pointer to the font, so those already made keep working; only
// labels created later read the file again.
void BitmapLabel::purgeFontCache() { registry() = {}; }

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile) {
    return create(text, fntFile, 0, TextAlignment::Left);
}

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
    auto* label = autoreleased(new BitmapLabel(fntFile, width, alignment));
    // The constructor loads the font but lays nothing out, so this call does the first layout.
    label->setString(text);
    return label;
}

BitmapLabel::BitmapLabel(const std::string& fntFile, float width, TextAlignment alignment)
    : fntFile_(fntFile), width_(width), alignment_(alignment) {
    setAnchorPoint(Point(0.5f, 0.5f));
    loadFont();
}

void BitmapLabel::loadFont() {
    std::string fullPath = FileUtils::shared().fullPathForFilename(fntFile_);
    if (fullPath.empty()) {
        // Once per name: labels come in dozens.
        if (registry().reportedMissing.insert(fntFile_).second)
            log("BitmapLabel: font %s not found, using %s", fntFile_.c_str(), kFallbackFontFile);
    } else {
        font_ = parsedFont(fullPath);
    }
    // A missing file and a file that does not parse both end here. The path may be "", in which
    // case renderTtfText returns null and the label draws nothing.
    if (!font_) {
        fallbackFont_ = fallbackTtfFontPath();
        return;
    }
    // Page names are relative to the font file's folder: page "a.png" of "fonts/title.fnt" loads
    // "fonts/a.png".
    std::filesystem::path folder = std::filesystem::path(fullPath).parent_path();
    // A page whose image is missing still takes a slot, so the later indices keep matching the
    // glyphs' page ids.
    for (const std::string& page : font_->pages)
        pages_.emplace_back(TextureCache::shared().addImage((folder / page).string()));
    // The first page's scale stands for all pages; without that page the cache's factor keeps the
    // layout measurable.
    pixelsPerPoint_ = !pages_.empty() && pages_[0] ? pages_[0]->getContentScale()
                                                   : TextureCache::shared().getContentScaleFactor();
}

void BitmapLabel::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void BitmapLabel::relayout() {
    if (!font_) {
        float scale = Director::shared().getContentScaleFactor();
        fallbackText_ = renderTtfText(text_, fallbackFont_, kFallbackPointSize, width_, alignment_, scale);
        // No texture counts as zero size, but the given width is kept: width 200 with a 120x28
        // text gives 200x28, which leaves drawTextTexture room to align.
        Size textSize = fallbackText_ ? fallbackText_->getContentSize() : Size();
        setContentSize(Size(std::max(width_, textSize.width), textSize.height));
        return;
    }
    // The wrap width is scaled up to font pixels and the result scaled back: at 2 pixels a point,
    // 100 points wrap at 200 pixels, and a 180x60 block becomes 90x30 points.
    layout_ = layoutText(*font_, decodeUtf8(text_), width_ * pixelsPerPoint_, alignment_);
    if (!layout_.missing.empty()) {
        log("BitmapLabel: %s has no glyph for U+%04X (%zu missing) in \"%s\"", fntFile_.c_str(),
            unsigned(layout_.missing[0]), layout_.missing.size(), text_.c_str());
    }
    setContentSize(layout_.size / pixelsPerPoint_);
}

void BitmapLabel::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    if (font_) {
        drawGlyphs(queue, worldTransform);
        return;
    }
    if (!fallbackText_) return;
    drawTextTexture(queue, *fallbackText_, worldTransform, getContentSize(), alignment_,
                    vertexColor(getDisplayedColor(), getDisplayedOpacity()));
}

void BitmapLabel::drawGlyphs(RenderQueue& queue, const AffineTransform& world) const {
    Color4B color = vertexColor(getDisplayedColor(), getDisplayedOpacity());
    // Measured from here, a 24-pixel glyph 20 pixels below the top of a 30-point block, at 2
    // pixels a point, has its bottom at 30 - 10 - 12 = 8.
    float blockHeight = getContentSize().height;
    for (const PlacedGlyph& placed : layout_.glyphs) {
        const BitmapFont::Glyph& glyph = *placed.glyph;
        std::size_t page = std::size_t(glyph.page);
        // Glyphs without a usable page or without width draw nothing. A negative page id would
        // turn into a huge index and fail the same test.
        if (page >= pages_.size() || !pages_[page] || glyph.rect.size.width <= 0) continue;
        Size size = glyph.rect.size / pixelsPerPoint_;
        // Layout rows run down from the top; node space runs up from the bottom.
        Point origin(placed.topLeft.x / pixelsPerPoint_,
                     blockHeight - placed.topLeft.y / pixelsPerPoint_ - size.height);
        addTexturedQuad(queue, *pages_[page], world, Rect(origin, size), glyph.rect, color);
    }
}

} // namespace engine
