#pragma once

#include "engine/core/Ptr.h"
#include "engine/scene/Layer.h"

namespace engine {

// A window of `viewSize` onto a larger container: children added to the
// container scroll with the content offset (the container's position), and
// drawing is clipped to the view. A finger dragged in the view scrolls the
// content along the allowed direction, keeps gliding a little after it lifts
// and stops at the content's edges.
class ScrollView : public Layer {
  public:
    enum class Direction { Horizontal, Vertical, Both };

    // Deceleration a frame (at 60 frames a second) of the glide after a drag.
    static constexpr float kGlideFactor = 0.95f;

    static ScrollView* create(Size viewSize);

    void setViewSize(Size size);
    Size getViewSize() const { return viewSize_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    Node* getContainer() const { return container_; }

    // The scrolled content's size is the container's; the view keeps the
    // view size as its own node size.
    void setContentSize(Size size);
    Size getContentSize() const;

    // The container's position; (0, 0) shows the content's bottom-left
    // corner at the view's. Animated moves take `kAnimatedDuration`.
    static constexpr float kAnimatedDuration = 0.15f;
    void setContentOffset(Point offset, bool animated = false);
    // Moves there evenly over `duration` seconds (0: at once).
    void setContentOffsetInDuration(Point offset, float duration);
    Point getContentOffset() const;
    // Where the content comes to rest: the end of a move in progress, else
    // the offset now.
    Point getRestingOffset() const { return animating_ ? animationTo_ : getContentOffset(); }
    // Offsets that keep the view inside the content: from min to (0, 0).
    Point minContainerOffset() const;
    Point maxContainerOffset() const { return {}; }
    bool isDragging() const { return dragging_ != nullptr; }

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

    void visitWithTransform(RenderQueue* queue, const AffineTransform& parentToWorld) override;
    // A drag does not outlive the view's time on screen.
    void onExit() override;

  protected:
    explicit ScrollView(Size viewSize);

  private:
    void stopMotion();
    void step(float dt);
    Point clamped(Point offset) const;
    Point alongDirection(Point delta) const;
    // Whether the dragging finger is among these touches.
    bool carriesDrag(const TouchSet& touches) const;

    Size viewSize_;
    Direction direction_ = Direction::Both;
    Ptr<Node> container_;
    Touch* dragging_ = nullptr; // not held: the director keeps it while the finger is down
    Point glideVelocity_;       // points a frame
    Point animationFrom_, animationTo_;
    float animationDuration_ = 0;
    float animationElapsed_ = 0;
    bool animating_ = false;
};

} // namespace engine
