#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Tween.h"

namespace engine {

class Armature;

// One bone of an armature: a node placed in its parent bone (or, for a root
// bone, in the armature) by the bone's values, holding its displays and its
// child bones as children.
//
// Displays (sprites, or nested armatures) sit at the bone's origin minus the
// pivot (a sprite by its top-left corner) and only the current one is
// visible. Display nodes take the bone's z inside the bone, so a child bone
// with a lower z than its parent draws behind the parent's picture and one
// with a higher z in front; z orders bones only among siblings. Equal z keeps
// the data's order (a bone's displays first, then its child bones), however
// the z values got there.
class Bone : public Node {
  public:
    const std::string& getName() const { return data().name; }
    const BoneData& getBoneData() const { return data(); }
    // nullptr for a root bone. Not held.
    Bone* getParentBone() const { return parentBone_; }
    // The armature the bone belongs to. Not held.
    Armature* getArmature() const { return armature_; }

    // The nested armature this bone carries (the first armature among its
    // displays), or nullptr.
    Armature* getChildArmature() const;

    // kHiddenDisplay when the bone shows nothing.
    int getDisplayIndex() const { return displayIndex_; }
    // The shown display node, or nullptr (hidden, or a display that could not
    // be built).
    Node* getDisplay() const { return getDisplayAt(displayIndex_); }
    Node* getDisplayAt(int index) const;
    std::size_t getDisplayCount() const { return displays_.size(); }

    // Places the bone and switches its display. True when its z changed:
    // the armature then puts the bones back in their drawing order.
    bool applyPose(const BonePose& pose);

  private:
    friend class Armature;
    Bone(std::shared_ptr<const ArmatureData> armatureData, std::size_t index, Armature* armature,
         Bone* parent);
    const BoneData& data() const { return armatureData_->bones[index_]; }
    // `display` may be null: its index then shows nothing.
    void addDisplay(Node* display);
    void showDisplay(int index, const BoneValues& values);
    // Moves every display behind the bone's later children of the same z.
    void putDisplaysInOrder();

    std::shared_ptr<const ArmatureData> armatureData_;
    std::size_t index_;
    Armature* armature_;
    Bone* parentBone_;
    std::vector<Ptr<Node>> displays_;
    int displayIndex_ = kHiddenDisplay;
};

} // namespace engine
