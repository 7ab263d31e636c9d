/*
 * Implements a tree of drawable nodes in which each parent holds its children and each child
 * points back without holding. Setters only store values and mark the cached matrices stale, while
 * opacity and colour are pushed down the subtree at once. Adding, reordering and removing all keep
 * the child list sorted by z, because drawing walks it in a single pass. Entering and leaving the
 * running tree resumes and pauses the node's actions and call-backs, which live in the director's
 * managers and are keyed by the node. Handlers may change the tree while it is being walked, so
 * those walks use copies and removal checks the parent link again afterwards.
 */
#include "engine/scene/Node.h"

#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/Scheduler.h"
#include "engine/platform/Touch.h"

namespace engine {

namespace {

// The key of `scheduleUpdate`; callers' keys are their own words.
const std::string kUpdateKey = "engine.node.update";

// The product is computed as int, so it cannot overflow, and the division truncates: 128 × 128 /
// 255 gives 64. 255 is neutral and leaves the other factor exact.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); }

Color3B multiply(Color3B a, Color3B b) {
    return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b)};
}

// Looked up on each use and dereferenced without a check, so the director must have its scheduler
// whenever a node schedules, enters, exits or is destroyed.
Scheduler& scheduler() { return *Director::shared().getScheduler(); }

ActionManager& actionManager() { return *Director::shared().getActionManager(); }

} // namespace

Node::Node() = default;

Node* Node::create() { return autoreleased(new Node()); }

Node::~Node() {
    // Both managers know this node by its address, and the update call-back captures `this`, so
    // the entries have to go before the memory does.
    actionManager().removeAllActionsFromTarget(this);
    scheduler().unscheduleAllForTarget(this);
    // Children held elsewhere outlive us; they must not point back.
    for (const Ptr<Node>& child : children_)
        child->parent_ = nullptr;
}

// --- Position, scale, rotation ---

void Node::setPosition(Point position) {
    position_ = position;
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setZOrder(int z) {
    if (parent_) {
        // The parent stores the new z while moving the child in its list. Writing `zOrder_`
        // directly here would leave the list unsorted, and both `insertChild` and the drawing walk
        // depend on its order.
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

// --- Opacity and colour ---

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::setColor(Color3B color) {
    color_ = color;
    updateDisplayedColor(parentDisplayedColor());
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    updateDisplayedColor(parentDisplayedColor());
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    displayedOpacity_ = multiply(opacity_, parentOpacity);
    // With cascading off the children receive the neutral 255, yet the walk still covers them, so
    // switching the flag off also resets what they show. Example: own 128 under a parent's 128
    // displays 64; children get 64 when cascading, 255 otherwise.
    std::uint8_t passed = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (const Ptr<Node>& child : children_)
        child->updateDisplayedOpacity(passed);
}

void Node::updateDisplayedColor(Color3B parentColor) {
    displayedColor_ = multiply(color_, parentColor);
    Color3B passed = cascadeColor_ ? displayedColor_ : colors::white;
    for (const Ptr<Node>& child : children_)
        child->updateDisplayedColor(passed);
}

std::uint8_t Node::parentDisplayedOpacity() const {
    return parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
}

Color3B Node::parentDisplayedColor() const {
    return parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : colors::white;
}

// --- Anchor and size ---

void Node::setAnchorPoint(Point anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    // `fitToWindow` also comes through here, which is why it sets the flag again as its last step.
    fitsWindow_ = false; // a size of its own from now on
    markTransformDirty();
}

void Node::fitToWindow() {
    setAnchorPoint(Point(0.5f, 0.5f));
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::shared().getWinSize());
    fitsWindow_ = true;
}

void Node::windowResized() {
    // The node refits before its children hear of the change, so a child that lays itself out by
    // its parent's size reads the new one.
    if (fitsWindow_) fitToWindow();
    // Held: a child's layout may add or remove children.
    Vector<Node> children = children_;
    for (const Ptr<Node>& child : children)
        child->windowResized();
}

Rect Node::boundingBox() const { return nodeToParentTransform().apply(Rect(Point(), contentSize_)); }

// --- Tree ---

void Node::addChild(Node* child) {
    // Null is passed on too, so the virtual three-argument overload is the one place that logs and
    // refuses it.
    if (child)
        addChild(child, child->zOrder_, child->tag_);
    else
        addChild(child, 0, kInvalidTag);
}

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log("Node: addChild without a child");
        return;
    }
    if (child->parent_) {
        log("Node: addChild of a child that already has a parent");
        return;
    }
    // The walk starts at this node, so it catches both adding a node to itself and adding an
    // ancestor. Either would close a loop and make the recursive walks endless.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            log("Node: addChild of a node to itself or below itself");
            return;
        }
    }
    child->tag_ = tag;
    insertChild(child, z);
    // The parent link must be set before the displayed values are computed, since they are read
    // through it, and before the handlers run, so that they see the child in place.
    child->parent_ = this;
    child->updateDisplayedOpacity(child->parentDisplayedOpacity());
    child->updateDisplayedColor(child->parentDisplayedColor());
    // Under a parent that is not running nothing is called now; the parent's own `onEnter` will
    // reach the child later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->zOrder_ = z;
    // The newest goes after every sibling of its z: search from the end,
    // where it usually lands.
    std::size_t index = children_.size();
    // Strictly greater keeps equal z in insertion order. Inserting z 0 into -1, 0, 0, 2 steps back
    // past the 2 only and lands at index 3.
    while (index > 0 && children_.at(index - 1)->zOrder_ > z)
        --index;
    children_.insert(index, child);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) {
        log("Node: reorderChild of a node that is not a child");
        return;
    }
    // The list may hold the last reference, so the child is kept alive between erasing and
    // inserting. The parent link stays, and no enter or exit handler runs.
    Ptr<Node> keep(child);
    children_.eraseObject(child);
    insertChild(child, z);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // Keeps the child alive while its handlers run, even if one of them removes it from the list.
    Ptr<Node> keep(child);
    if (detachChild(child, cleanup)) children_.eraseObject(child);
}

bool Node::detachChild(Node* child, bool cleanup) {
    // An exit handler that removes its own node again only unlinks it: a
    // second exit would call the handler again, without end.
    if (!child->leaving_) {
        child->leaving_ = true;
        // This is the parent's flag: exit handlers run only when the child was part of the running
        // tree, while clean-up below does not depend on it.
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->leaving_ = false;
    }
    // An exit handler may have moved the child already.
    if (child->parent_ != this) return false;
    // The hook runs with the parent link already cleared, but the child is still in `children_`,
    // because the callers erase it afterwards.
    child->parent_ = nullptr;
    onChildRemoved(child);
    // Without a parent the child shows its own opacity and colour again, so the neutral values are
    // pushed through its subtree.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(colors::white);
    return true;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        log("Node: removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    Vector<Node> leaving = children_;
    for (const Ptr<Node>& child : leaving) {
        // An exit handler of an earlier sibling may already have removed or moved this one.
        if (child->parent_ == this) detachChild(child, cleanup);
    }
    // The list is rebuilt by parent link instead of being cleared, so children added by exit
    // handlers survive. If A and B leave and A's handler adds C, the list is A, B, C at this point
    // and only C still names this node as parent.
    Vector<Node> staying;
    for (const Ptr<Node>& child : children_) {
        if (child->parent_ == this) staying.pushBack(child);
    }
    children_ = staying;
}

Node* Node::getChildByTag(int tag) const {
    for (const Ptr<Node>& child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

void Node::onChildRemoved(Node*) {}

// --- Spaces ---

AffineTransform Node::nodeToParentTransform() const {
    if (transformDirty_) {
        Point anchorInPoints = getAnchorPointInPoints();
        // Adding the anchor cancels the final shift by its negative, so at scale 1 without
        // rotation the content's corner lands on the position. Size 100 × 50, anchor (0.5, 0.5),
        // position (200, 100): the corner lands at (200, 100) when the anchor is ignored, else at
        // (150, 75).
        Point origin = ignoreAnchor_ ? position_ + anchorInPoints : position_;
        float radians = -rotation_ * std::numbers::pi_v<float> / 180;
        // A point passes through these steps from last to first: the anchor is moved to the
        // origin, then scale and rotation turn about it, then it goes to its place. Another order
        // would scale or rotate the position as well.
        transform_ = AffineTransform::identity()
                         .translated(origin.x, origin.y)
                         .rotated(radians)
                         .scaled(scaleX_, scaleY_)
                         .translated(-anchorInPoints.x, -anchorInPoints.y);
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::parentToNodeTransform() const {
    // The inverse needs a flag of its own: the forward matrix may have been rebuilt, and its flag
    // cleared, long before anyone asks for the inverse.
    if (inverseDirty_) {
        inverse_ = nodeToParentTransform().inverted();
        inverseDirty_ = false;
    }
    return inverse_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform transform = nodeToParentTransform();
    // Goes outward from the node, applying each ancestor's matrix after the ones below it. The
    // result is not cached, since a move of any ancestor would change it without marking this
    // node.
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        transform = transform.concat(ancestor->nodeToParentTransform());
    }
    return transform;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Point Node::convertToNodeSpace(Point worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Point Node::convertToWorldSpace(Point nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Point Node::convertToNodeSpaceAR(Point worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(Point nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Point();
}

// --- Actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction without an action");
        return nullptr;
    }
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this) actionManager().removeAction(action);
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }

std::size_t Node::numberOfRunningActions() const {
    return actionManager().numberOfRunningActionsInTarget(this);
}

// --- Scheduling ---

void Node::schedule(const std::string& key, SchedulerFunc func, float interval) {
    schedule(key, std::move(func), interval, kRepeatForever, 0);
}

void Node::schedule(const std::string& key, SchedulerFunc func, float interval, unsigned repeat,
                    float delay) {
    // The last argument makes a call-back scheduled outside the running tree start paused;
    // `onEnter` resumes it.
    scheduler().schedule(this, key, std::move(func), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(const std::string& key, SchedulerFunc func, float delay) {
    // Interval 0 with no repeats after the first gives a single call once the delay has passed.
    schedule(key, std::move(func), 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

void Node::unscheduleAllSelectors() { scheduler().unscheduleAllForTarget(this); }

void Node::scheduleUpdate() {
    // Dispatches to the subclass's `update`. The fixed key means that a second call replaces the
    // entry and does not make `update` run twice a frame.
    schedule(kUpdateKey, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::update(float) {}

// --- Life cycle ---
// Children are walked over a copy: a handler may add or remove siblings.

void Node::onEnter() {
    // Set before the children are walked: a child added by a handler during the walk is entered by
    // `addChild`, and the copy below does not contain it, so it enters once.
    running_ = true;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    Vector<Node> children = children_;
    for (const Ptr<Node>& child : children)
        child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    Vector<Node> children = children_;
    for (const Ptr<Node>& child : children)
        child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    Vector<Node> children = children_;
    for (const Ptr<Node>& child : children)
        child->onExitTransitionDidStart();
}

void Node::onExit() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    // Cleared before the children exit, so a child that an exit handler adds here is not entered
    // into a tree that is leaving.
    running_ = false;
    Vector<Node> children = children_;
    for (const Ptr<Node>& child : children)
        child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    Vector<Node> children = children_;
    for (const Ptr<Node>& child : children)
        child->cleanup();
}

// --- Visiting and drawing ---

void Node::visit(RenderQueue* queue) {
    // Climbs to the root once for the starting matrix; below this node each matrix is derived from
    // its parent's.
    visitWithTransform(queue, parent_ ? parent_->nodeToWorldTransform() : AffineTransform::identity());
}

void Node::visitWithTransform(RenderQueue* queue, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    std::size_t index = 0;
    // The list is sorted, so the loop stops at the first child with z 0 or more, or at the null
    // past the end. The second loop continues from the same index: with z -2, -1, 0, 3 two
    // children are drawn, then the node, then the other two.
    for (Node* child; (child = children_.at(index)) && child->zOrder_ < 0; ++index) {
        child->visitWithTransform(queue, world);
    }
    if (queue) draw(*queue, world);
    for (Node* child; (child = children_.at(index)); ++index)
        child->visitWithTransform(queue, world);
}

void Node::draw(RenderQueue&, const AffineTransform&) {}

} // namespace engine
