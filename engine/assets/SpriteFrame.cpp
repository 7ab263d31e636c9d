/*
 * Creates sprite frames and converts their pixel values to points. The pixel values are stored as
 * given and divided by the texture's content scale on each call, so the point values follow a
 * later change of that scale.
 */
#include "engine/assets/SpriteFrame.h"

#include "engine/assets/Texture.h"

namespace engine {

// Describes an untrimmed picture: not rotated, no offset, original size equal to the rectangle's.
SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels) {
    return create(texture, rectInPixels, false, {}, rectInPixels.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated,
                                 Point offsetInPixels, Size originalSizeInPixels) {
    return autoreleased(
        new SpriteFrame(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels));
}

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rectInPixels, bool rotated, Point offsetInPixels,
                         Size originalSizeInPixels)
    : texture_(texture), rectInPixels_(rectInPixels), rotated_(rotated), offsetInPixels_(offsetInPixels),
      originalSizeInPixels_(originalSizeInPixels) {}

// Without a texture, points equal pixels; at scale 2, 100 pixels are 50 points.
float SpriteFrame::scale() const { return texture_ ? texture_->getContentScale() : 1.0f; }

Rect SpriteFrame::getRect() const {
    float s = scale();
    return {rectInPixels_.origin / s, rectInPixels_.size / s};
}

Point SpriteFrame::getOffset() const { return offsetInPixels_ / scale(); }

Size SpriteFrame::getOriginalSize() const { return originalSizeInPixels_ / scale(); }

} // namespace engine
