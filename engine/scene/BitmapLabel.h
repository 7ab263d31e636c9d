#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/render/BitmapFont.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Text in a bitmap font (a BMFont ".fnt" file and its page images), tinted
// and faded like a sprite. The content size is the text block; the anchor
// starts at the centre. A font that cannot be found or read falls back to
// the shipped TTF font at `kFallbackPointSize`, with one log line.
class BitmapLabel : public Node {
  public:
    static constexpr float kFallbackPointSize = 24;

    // One line per "\n".
    static BitmapLabel* create(const std::string& text, const std::string& fntFile);
    // Lines also wrap at words to stay within `width` points, each aligned in it.
    static BitmapLabel* create(const std::string& text, const std::string& fntFile, float width,
                               TextAlignment alignment);

    // Forgets the fonts read so far and the names reported missing (tests,
    // tools that change font files).
    static void purgeFontCache();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }
    bool usesFallbackFont() const { return !font_; }

    void draw(RenderQueue& queue, const AffineTransform& worldTransform) override;

  protected:
    BitmapLabel(const std::string& fntFile, float width, TextAlignment alignment);

  private:
    void loadFont();
    void relayout();
    void drawGlyphs(RenderQueue& queue, const AffineTransform& world) const;

    std::string fntFile_;
    std::string text_;
    float width_;
    TextAlignment alignment_;
    std::shared_ptr<const BitmapFont> font_;
    std::vector<Ptr<Texture>> pages_; // by page id; null where the image is missing
    float pixelsPerPoint_ = 1;
    TextLayout layout_;
    std::string fallbackFont_;
    Ptr<Texture> fallbackText_;
};

} // namespace engine
