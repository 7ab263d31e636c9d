#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace engine {

class Action;
class RenderQueue;
class Touch;

// The element of the scene graph: a transform (position, anchor, scale,
// clockwise rotation), a colour and opacity, a z order among its siblings,
// and the children it holds.
//
// Children are kept sorted by z order; among equal z, in the order they were
// added (or last reordered). That order is both the drawing order and the
// "tree order" of input delivery.
//
// A node is "running" while it is in the tree of the running scene. Its
// actions and scheduled call-backs run only then: they are paused when the
// node leaves the running tree and resumed when it enters again; `cleanup`
// (removal with clean-up) stops them for good. Neither holds the node: a
// node that dies takes its actions and call-backs with it.
class Node : public Object {
  public:
    using SchedulerFunc = std::function<void(float dt)>;
    // For `schedule`'s repeat: fire until unscheduled.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    // --- Position, scale, rotation ---
    void setPosition(Point position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    Point getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setScale(float scale);
    // The x scale; where x and y differ there is no single scale.
    float getScale() const { return scaleX_; }
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- Plain properties ---
    // An invisible node is neither drawn nor are its children.
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    // Moves the node among its siblings (see reorderChild).
    void setZOrder(int z);
    int getZOrder() const { return zOrder_; }

    // --- Opacity and colour ---
    // The displayed value is the node's own, multiplied by the displayed
    // value of its parent when the parent cascades (passes its own on).
    void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setColor(Color3B color);
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const { return displayedColor_; }
    // Off by default: a node's opacity and colour are its own.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- Anchor and size ---
    // The anchor is normalised over the content size: (0.5, 0.5) is the
    // centre. Position places the anchor; scale and rotation turn about it.
    void setAnchorPoint(Point anchor);
    Point getAnchorPoint() const { return anchor_; }
    Point getAnchorPointInPoints() const {
        return {contentSize_.width * anchor_.x, contentSize_.height * anchor_.y};
    }
    // When set, the position places the node's bottom-left corner instead of
    // its anchor (scale and rotation still turn about the anchor).
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    // A size of its own: a node that fitted the window stops following it.
    void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }
    // The axis-aligned box around the node's content in its parent's space.
    Rect boundingBox() const;

    // --- Tree ---
    // Adding a null child, a child that already has a parent, or the node
    // itself or one of its ancestors is logged and ignored.
    void addChild(Node* child);
    void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    // With cleanup the child's actions and call-backs (and its subtree's)
    // are stopped for good; without, they are paused and resume when it is
    // added to the running tree again.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    const Vector<Node>& getChildren() const { return children_; }
    // The first child with the tag, in tree order; nullptr when none.
    Node* getChildByTag(int tag) const;
    Node* getParent() const { return parent_; }
    // Sets the child's z order; it goes after its siblings of that z.
    void reorderChild(Node* child, int z);
    std::size_t childrenCount() const { return children_.size(); }

    // --- Spaces ---
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    // Node space has its origin at the bottom-left of the content; the "AR"
    // forms measure from the anchor point instead.
    Point convertToNodeSpace(Point worldPoint) const;
    Point convertToWorldSpace(Point nodePoint) const;
    Point convertToNodeSpaceAR(Point worldPoint) const;
    Point convertToWorldSpaceAR(Point nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- Actions (run by the director's action manager) ---
    // Returns the action; a null action is logged and ignored.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- Scheduling (the director's scheduler; keys name a call-back per node) ---
    // Interval 0 calls every frame with the frame's dt; otherwise the call
    // comes in the first frame where the time since the last call (or since
    // scheduling, after the delay) reaches the interval, and gets that time.
    // `repeat` counts the calls after the first. Scheduling a key again
    // replaces its call-back and timing.
    void schedule(const std::string& key, SchedulerFunc func, float interval = 0);
    void schedule(const std::string& key, SchedulerFunc func, float interval, unsigned repeat, float delay);
    void scheduleOnce(const std::string& key, SchedulerFunc func, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();
    // Calls `update` every frame, in scheduling order with the other calls.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- Life cycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and call-backs of the node and its subtree for good.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Window size ---
    // The director's design size or visible area changed (a resized window,
    // full screen, a resized page): a node whose layout follows the window
    // places itself again, then passes the news to its children (the default
    // does only that, after refitting a node that took the window's size).
    virtual void windowResized();

    // --- Visiting and drawing ---
    // Walks the subtree in z order, keeping world transforms, and draws every
    // visible node into the queue: children with negative z first, then the
    // node, then the rest. A null queue walks without drawing.
    void visit(RenderQueue* queue);
    // The same with the parent's node-to-world transform given: what parents
    // call on their children, and what a node overrides to wrap the walk of
    // its subtree (clipping, moving children first).
    virtual void visitWithTransform(RenderQueue* queue, const AffineTransform& parentToWorld);
    // Draws the node's own content; the default draws nothing.
    virtual void draw(RenderQueue& queue, const AffineTransform& worldTransform);

  protected:
    Node();

    // Takes the window's size, anchored at the centre, the position placing
    // the bottom-left corner: how scenes and layers start. It takes the new
    // size again whenever the window is resized.
    void fitToWindow();
    // Hooks for subclasses that keep per-child data or derived state.
    virtual void onChildRemoved(Node* child);
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(Color3B parentColor);

  private:
    void insertChild(Node* child, int z);
    // Exits and unlinks a child, leaving the list to the caller; false when
    // an exit handler moved it elsewhere.
    bool detachChild(Node* child, bool cleanup);
    void markTransformDirty() { transformDirty_ = inverseDirty_ = true; }
    std::uint8_t parentDisplayedOpacity() const;
    Color3B parentDisplayedColor() const;

    Point position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    std::uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    Point anchor_;
    bool ignoreAnchor_ = false;
    Size contentSize_;
    bool running_ = false;
    bool leaving_ = false; // its parent is calling its exit and clean-up
    bool fitsWindow_ = false;

    Node* parent_ = nullptr; // not held: the parent holds its children
    Vector<Node> children_;

    mutable AffineTransform transform_;
    mutable AffineTransform inverse_;
    mutable bool transformDirty_ = true;
    mutable bool inverseDirty_ = true;
};

} // namespace engine
