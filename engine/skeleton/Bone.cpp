/*
 * Turns a pose into node properties: applyPose places the bone, shows the chosen display and
 * passes a changed z on to the displays. addDisplay keeps a null entry for a display that could
 * not be built, so an index means the same in displays_ and in the bone's data. This holds only if
 * it is called once per display, in data order.
 */
#include "engine/skeleton/Bone.h"

#include "engine/skeleton/Armature.h"

namespace engine {

Bone::Bone(std::shared_ptr<const ArmatureData> armatureData, std::size_t index, Armature* armature,
           Bone* parent)
    : armatureData_(std::move(armatureData)), index_(index), armature_(armature), parentBone_(parent) {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Armature* Bone::getChildArmature() const {
    const std::vector<DisplayData>& displays = data().displays;
    // The first nested armature that was built wins. The static cast relies on the data's flag at
    // the same index.
    for (std::size_t i = 0; i < displays_.size(); ++i)
        if (displays[i].isArmature && displays_[i]) return static_cast<Armature*>(displays_[i].get());
    return nullptr;
}

Node* Bone::getDisplayAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= displays_.size()) return nullptr;
    return displays_[static_cast<std::size_t>(index)].get();
}

void Bone::addDisplay(Node* display) {
    displays_.emplace_back(display);
    if (!display) return;
    display->setVisible(false);
    addChild(display, data().z);
}

bool Bone::applyPose(const BonePose& pose) {
    const NodePlacement placement = placementOf(pose.values);
    setPosition(placement.position);
    setRotation(placement.rotation);
    setScaleX(placement.scaleX);
    setScaleY(placement.scaleY);
    showDisplay(pose.displayIndex, pose.values);
    // The result lets Armature::applyPoses restore the drawing order once, after all bones are
    // posed.
    if (pose.z == getZOrder()) return false;
    setZOrder(pose.z);
    for (const Ptr<Node>& display : displays_)
        if (display) display->setZOrder(pose.z);
    return true;
}

void Bone::putDisplaysInOrder() {
    for (const Ptr<Node>& display : displays_)
        if (display) reorderChild(display.get(), display->getZOrder());
}

void Bone::showDisplay(int index, const BoneValues& values) {
    if (index != displayIndex_) {
        if (Node* shown = getDisplay()) shown->setVisible(false);
        displayIndex_ = index;
        if (Node* shown = getDisplay()) shown->setVisible(true);
    }
    // Done even when the index stays the same, since the pivot comes with each pose. A pivot of
    // (10, 4) puts the display at (-10, -4).
    if (Node* shown = getDisplay()) shown->setPosition(-values.pivotX, -values.pivotY);
}

} // namespace engine
