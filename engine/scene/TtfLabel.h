#pragma once

#include <string>

#include "engine/core/Ptr.h"
#include "engine/render/BitmapFont.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Text in a TrueType font through SDL_ttf, tinted and faded like a sprite.
// The font is found through FileUtils; one that cannot be found or opened
// falls back to the shipped font with one log line. The text is rasterised
// at the content scale, so it stays sharp on high-density profiles.
class TtfLabel : public Node {
  public:
    // One line per "\n".
    static TtfLabel* create(const std::string& text, const std::string& fontName, float fontSize);
    // With `dimensions.width` > 0 lines wrap at words to stay within it,
    // aligned in it; a height > 0 fixes the content height (text at the top),
    // 0 leaves it to the text.
    static TtfLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                            Size dimensions, TextAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontName() const { return fontName_; }
    // The font file actually used ("" when not even the fallback exists).
    const std::string& getFontPath() const { return fontPath_; }

    void draw(RenderQueue& queue, const AffineTransform& worldTransform) override;

  protected:
    TtfLabel(const std::string& fontName, float fontSize, Size dimensions, TextAlignment alignment);

  private:
    void render();

    std::string text_;
    std::string fontName_;
    std::string fontPath_;
    float fontSize_;
    Size dimensions_;
    TextAlignment alignment_;
    Ptr<Texture> texture_;
};

} // namespace engine
