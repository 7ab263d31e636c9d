/*
 * Builds sprites from images, textures or frames and turns their state into one textured quad at
 * draw time. The factories end in one of two init methods, which centre the anchor and then set
 * the texture and rectangle. The setters store only the rectangle, rotation, offset and content
 * size; quad works out texture coordinates, flips, corner positions and tint from them on each
 * call, so changes need no further update. A plain rectangle and a display frame replace each
 * other's state through the shared three-argument setTextureRect.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/render/TexturedQuad.h"

namespace engine {
namespace {

Rect wholeTexture(const Texture& texture) { return {Point(), texture.getContentSize()}; }

// Indices of the corners in a quad: bottom-left, bottom-right, top-left, top-right.
constexpr int kBL = 0, kBR = 1, kTL = 2, kTR = 3;

} // namespace

Sprite* Sprite::create() { return autoreleased(new Sprite()); }

Sprite* Sprite::create(const std::string& imageFile) {
    Texture* texture = TextureCache::shared().addImage(imageFile);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& imageFile, const Rect& rect) {
    Texture* texture = TextureCache::shared().addImage(imageFile);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return texture ? createWithTexture(texture, wholeTexture(*texture)) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* sprite = create();
    // A sprite that fails to initialise is already autoreleased, so returning nullptr does not
    // leak it.
    return sprite->initWithTexture(texture, rect) ? sprite : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    return sprite->initWithSpriteFrame(frame) ? sprite : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: sprite frame %s not found", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) { texture_ = texture; }

void Sprite::setTextureRect(const Rect& rect) {
    // The frame and its trim offset belong to the previous picture; kept, they would shift the new
    // rectangle and misreport displayFrame.
    frame_.reset();
    frameOffset_ = {};
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    texture_ = frame->getTexture();
    frameOffset_ = frame->getOffset();
    // The three-argument form leaves frame_ and frameOffset_ alone; the one-argument form would
    // clear what was just set.
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

Point Sprite::getOffsetPosition() const {
    Size content = getContentSize();
    // A flip mirrors the trim margins too. With content 100 wide, a picture 60 wide and offset 5,
    // the left edge lies at 20 + 5 = 25; flipped it lies at 20 - 5 = 15, which was the right
    // margin before.
    Point offset(flipX_ ? -frameOffset_.x : frameOffset_.x, flipY_ ? -frameOffset_.y : frameOffset_.y);
    return {(content.width - rect_.size.width) / 2 + offset.x,
            (content.height - rect_.size.height) / 2 + offset.y};
}

bool Sprite::quad(const AffineTransform& world, Vertex corners[4]) const {
    // Both pixel sizes are divisors below, so an empty texture yields no quad.
    if (!texture_ || texture_->getPixelsWide() == 0 || texture_->getPixelsHigh() == 0) return false;
    // Texture coordinates: 0..1 over the texels, v down from the top row.
    float scale = texture_->getContentScale();
    float w = static_cast<float>(texture_->getPixelsWide()),
          h = static_cast<float>(texture_->getPixelsHigh());
    // rect_ keeps the upright size, so a turned picture covers the swapped size in the texture:
    // one of 30 by 10 takes up 10 across and 30 down.
    Size covered = rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size;
    // Points become pixels through the content scale, then fractions of the texture. At scale 2 in
    // a texture 200 pixels wide, x = 10 and width 30 give 20/200 = 0.1 and 80/200 = 0.4.
    float left = rect_.origin.x * scale / w, right = (rect_.origin.x + covered.width) * scale / w;
    float top = rect_.origin.y * scale / h, bottom = (rect_.origin.y + covered.height) * scale / h;
    if (rotated_) {
        // Stored turned clockwise: the picture's left edge runs along the top.
        corners[kBL].texCoord = {left, top};
        corners[kBR].texCoord = {left, bottom};
        corners[kTL].texCoord = {right, top};
        corners[kTR].texCoord = {right, bottom};
    } else {
        corners[kBL].texCoord = {left, bottom};
        corners[kBR].texCoord = {right, bottom};
        corners[kTL].texCoord = {left, top};
        corners[kTR].texCoord = {right, top};
    }
    // Flips swap coordinates between corners after the rotation is resolved, so they mirror the
    // picture as seen, however it is stored. The corner positions keep their order.
    if (flipX_) {
        std::swap(corners[kBL].texCoord, corners[kBR].texCoord);
        std::swap(corners[kTL].texCoord, corners[kTR].texCoord);
    }
    if (flipY_) {
        std::swap(corners[kBL].texCoord, corners[kTL].texCoord);
        std::swap(corners[kBR].texCoord, corners[kTR].texCoord);
    }
    // Corners are placed from the trimmed picture's box, not the content size, so trimmed margins
    // stay empty.
    Point origin = getOffsetPosition();
    Point far = origin + Point(rect_.size.width, rect_.size.height);
    corners[kBL].position = world.apply(origin);
    corners[kBR].position = world.apply(Point(far.x, origin.y));
    corners[kTL].position = world.apply(Point(origin.x, far.y));
    corners[kTR].position = world.apply(far);
    Color4B tint = vertexColor(getDisplayedColor(), getDisplayedOpacity());
    for (int i = 0; i < 4; ++i)
        corners[i].color = tint;
    return true;
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    Vertex corners[4];
    // Nothing is queued when there is no usable texture.
    if (quad(worldTransform, corners)) queue.addQuad(texture_.get(), corners);
}

// Defined here, where Texture and SpriteFrame are complete types; the header only declares them.
Sprite::~Sprite() = default;

} // namespace engine
