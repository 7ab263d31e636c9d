/*
 * Rasterises a string into a texture when the text or the font size is set, and places that
 * texture when drawn. The constructor only resolves the font and stores the layout. setString and
 * setFontSize both go through render, which replaces the texture and the content size together,
 * and draw reads the two as a pair.
 */
#include "engine/scene/TtfLabel.h"

#include "engine/assets/Texture.h"
#include "engine/platform/Director.h"
#include "engine/render/TexturedQuad.h"
#include "engine/render/TtfText.h"

namespace engine {

TtfLabel* TtfLabel::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Left);
}

TtfLabel* TtfLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                           Size dimensions, TextAlignment alignment) {
    auto* label = autoreleased(new TtfLabel(fontName, fontSize, dimensions, alignment));
    label->setString(text);
    return label;
}

TtfLabel::TtfLabel(const std::string& fontName, float fontSize, Size dimensions, TextAlignment alignment)
    : fontName_(fontName), fontPath_(resolveTtfFont(fontName)), fontSize_(fontSize), dimensions_(dimensions),
      alignment_(alignment) {
    setAnchorPoint(Point(0.5f, 0.5f));
}

void TtfLabel::setString(const std::string& text) {
    // Equal text is rasterised again only if the last attempt left no texture. Empty text is no
    // reason to try again.
    if (text == text_ && (texture_ || text.empty())) return;
    text_ = text;
    render();
}

void TtfLabel::setFontSize(float fontSize) {
    fontSize_ = fontSize;
    render();
}

void TtfLabel::render() {
    float scale = Director::shared().getContentScaleFactor();
    texture_ = renderTtfText(text_, fontPath_, fontSize_, dimensions_.width, alignment_, scale);
    Size textSize = texture_ ? texture_->getContentSize() : Size();
    // With dimensions of 200 by 0 and a texture of 150 by 40 the content is 200 by 40.
    setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : textSize.width,
                        dimensions_.height > 0 ? dimensions_.height : textSize.height));
}

void TtfLabel::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    if (!texture_) return;
    drawTextTexture(queue, *texture_, worldTransform, getContentSize(), alignment_,
                    vertexColor(getDisplayedColor(), getDisplayedOpacity()));
}

} // namespace engine
