#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Ptr.h"

namespace engine {

class Texture;

// Anchor data a frame carries for the displays that show it: two floats,
// (0, 0) until somebody sets them.
struct DXPair {
    float dx = 0;
    float dy = 0;
    constexpr bool operator==(const DXPair&) const = default;
};

// A rectangle of a texture, as a texture packer describes it: where the
// (possibly trimmed) picture lies in the texture, whether it was stored
// turned a quarter turn clockwise, how far the trimmed picture's centre lies
// from the untrimmed one's (y up) and the untrimmed size. Pixel values are
// as given; point values are pixels / the texture's content scale.
class SpriteFrame : public Object {
  public:
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels);
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated, Point offsetInPixels,
                               Size originalSizeInPixels);

    Texture* getTexture() const { return texture_.get(); }
    // The picture's size is rect.size; a rotated picture covers
    // rect.size.height x rect.size.width texels from rect.origin.
    const Rect& getRectInPixels() const { return rectInPixels_; }
    Rect getRect() const;
    bool isRotated() const { return rotated_; }
    Point getOffsetInPixels() const { return offsetInPixels_; }
    Point getOffset() const;
    Size getOriginalSizeInPixels() const { return originalSizeInPixels_; }
    Size getOriginalSize() const;

    DXPair getDXPair() const { return dx_; }
    void setDXPair(DXPair pair) { dx_ = pair; }

  private:
    SpriteFrame(Texture* texture, const Rect& rectInPixels, bool rotated, Point offsetInPixels,
                Size originalSizeInPixels);
    float scale() const;

    Ptr<Texture> texture_;
    Rect rectInPixels_;
    bool rotated_;
    Point offsetInPixels_;
    Size originalSizeInPixels_;
    DXPair dx_;
};

} // namespace engine
