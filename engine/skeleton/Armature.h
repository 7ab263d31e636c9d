#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/Bone.h"

namespace engine {

// A skeleton on screen: a node holding a tree of Bone nodes built from
// registered armature data (ArmatureDataManager), and the animation that
// moves them.
//
// The armature does not schedule itself: whoever hosts it either calls
// `update(dt)` each frame (a display that steps its content) or calls
// `scheduleUpdate()`. `update` advances the animation, places the bones, then
// advances every nested armature by the same dt (at its own speed scale).
// Nested armatures rest until somebody plays them. Opacity and colour
// cascade through the bones to every display, nested armatures included.
//
// What a display hosting a skeleton needs, and the call for it:
//   create by name         Armature::create(name)            nullptr (logged) when unknown
//   rest on frame 0 of 0   a->playByIndex(0, -1, -1, 1, 10000); a->stop(); a->gotoAndPause(0)
//   play id once / looped  a->playByIndex(id, -1, -1, loop ? 1 : 0, 10000)
//   play with its own loop a->playByIndex(id, -1, -1, -1, 10000)
//   slower playing         a->setSpeedScale(0.43f)
//   nested skeletons       for (Bone* b : getBones()) if (Armature* n = b->getChildArmature()) ...
//                          (their node scale, restarting their movement 0: n->getAnimation()->play(0))
//   step                   update(dt)
//   playing / done         a->isPlaying() && !a->isComplete() / a->isComplete()
//   frame / length         a->getCurrentFrame() (raw frames, float) / a->getRawDuration()
//   stop where it is       a->stop()
//   inspector              a->getCurrentMovementName(), a->getCurrentFrame()
// (a = getAnimation(), valid as long as the armature.) A host that sets the
// completion call-back clears it before it goes, if the armature may outlive it.
class Armature : public Node {
  public:
    // Builds the named armature and its nested ones, at rest (movement none,
    // every bone on its rest values showing display 0). An unknown name is a
    // log line and nullptr; a nested armature that is unknown, or that would
    // contain itself, is a log line and an empty display.
    static Armature* create(const std::string& name);

    const std::string& getName() const { return data_->name; }
    const ArmatureData& getArmatureData() const { return *data_; }
    ArmatureAnimation* getAnimation() { return &animation_; }
    const ArmatureAnimation* getAnimation() const { return &animation_; }

    // Every bone, parents before children (the data's order). Bones are also
    // nodes in the tree below the armature.
    const Vector<Bone>& getBones() const { return bones_; }
    // nullptr when there is none.
    Bone* getBone(const std::string& name) const;

    void update(float dt) override;
    // Applies poses changed since the last update (a play or goto outside the
    // frame step) before drawing.
    void visitWithTransform(RenderQueue* queue, const AffineTransform& parentToWorld) override;

  private:
    explicit Armature(std::shared_ptr<const ArmatureData> data);
    // `chain` holds the names of the armatures being built around this one.
    static Armature* build(const std::string& name, std::vector<std::string>& chain);
    void buildBones(std::vector<std::string>& chain);
    Node* buildDisplay(const DisplayData& display, const BoneData& bone, std::vector<std::string>& chain);
    void applyPoses();
    void putInDrawingOrder();

    std::shared_ptr<const ArmatureData> data_;
    ArmatureAnimation animation_;
    Vector<Bone> bones_;
    Vector<Armature> nested_;
    unsigned long appliedRevision_ = 0;
    bool posed_ = false;
};

} // namespace engine
