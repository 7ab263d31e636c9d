#pragma once

#include <string>

#include "engine/core/Ptr.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

// A node that shows a rectangle of a texture: a whole image, a rectangle of
// it, or a sprite frame (which may be trimmed, and stored turned a quarter
// turn clockwise in its atlas). The content size is the untrimmed size; the
// trimmed picture sits inside it at the frame's offset. Flips mirror the
// picture inside the content size. Drawing appends one quad with the world
// transform and the displayed colour and opacity.
class Sprite : public Node {
  public:
    // An empty sprite: no texture, draws nothing until it gets a frame.
    static Sprite* create();
    // The factories below return nullptr (logged) for a missing image or frame.
    static Sprite* create(const std::string& imageFile);
    // `rect` in points of the image.
    static Sprite* create(const std::string& imageFile, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    Texture* getTexture() const { return texture_.get(); }
    // Keeps the texture rectangle.
    void setTexture(Texture* texture);

    // Shows `rect` (points) of the texture, upright and untrimmed; the content
    // size becomes its size.
    void setTextureRect(const Rect& rect);
    // `untrimmedSize` becomes the content size; the picture is centred in it.
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // Where the picture's bottom-left corner lies in the content (points).
    Point getOffsetPosition() const;

    // Shows the frame: its texture, rectangle, rotation, offset and size.
    void setDisplayFrame(SpriteFrame* frame);
    // The frame shown last, or nullptr after a plain texture rectangle.
    SpriteFrame* displayFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame == frame_.get(); }

    void setFlipX(bool flip) { flipX_ = flip; }
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipY() const { return flipY_; }

    // The quad this sprite draws under `worldTransform`; false without a texture.
    bool quad(const AffineTransform& worldTransform, Vertex corners[4]) const;
    void draw(RenderQueue& queue, const AffineTransform& worldTransform) override;

    ~Sprite() override;

  protected:
    Sprite() = default;
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

  private:
    Ptr<Texture> texture_;
    Ptr<SpriteFrame> frame_;
    Rect rect_;            // points of the texture
    bool rotated_ = false; // stored a quarter turn clockwise
    Point frameOffset_;    // trimmed centre from the untrimmed centre, points, y up
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace engine
