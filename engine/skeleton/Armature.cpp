#include "engine/skeleton/Armature.h"

#include <algorithm>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/ArmatureDataManager.h"

namespace engine {

Armature* Armature::create(const std::string& name) {
    std::vector<std::string> chain;
    return build(name, chain);
}

// An armature fades and tints as one picture.
Armature::Armature(std::shared_ptr<const ArmatureData> data) : data_(data), animation_(std::move(data)) {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Armature* Armature::build(const std::string& name, std::vector<std::string>& chain) {
    std::shared_ptr<const ArmatureData> data = ArmatureDataManager::shared().getArmatureData(name);
    if (!data) {
        log("Armature: no armature %s is registered", name.c_str());
        return nullptr;
    }
    Armature* armature = autoreleased(new Armature(std::move(data)));
    chain.push_back(name);
    armature->buildBones(chain);
    chain.pop_back();
    armature->applyPoses();
    return armature;
}

void Armature::buildBones(std::vector<std::string>& chain) {
    for (std::size_t index = 0; index < data_->bones.size(); ++index) {
        const BoneData& boneData = data_->bones[index];
        // Parents come first in the data, so a parent is always built.
        Bone* parent = boneData.parent.empty() ? nullptr : getBone(boneData.parent);
        Bone* bone = autoreleased(new Bone(data_, index, this, parent));
        for (const DisplayData& display : boneData.displays)
            bone->addDisplay(buildDisplay(display, boneData, chain));
        (parent ? static_cast<Node*>(parent) : this)->addChild(bone, boneData.z);
        bones_.pushBack(bone);
    }
}

Node* Armature::buildDisplay(const DisplayData& display, const BoneData& bone,
                             std::vector<std::string>& chain) {
    if (!display.isArmature) {
        SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(display.name);
        if (!frame) {
            log("Armature: bone %s of %s shows sprite frame %s, which is not loaded", bone.name.c_str(),
                getName().c_str(), display.name.c_str());
            return nullptr;
        }
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setAnchorPoint(Point(0, 1)); // placed by its top-left corner, as pivots are measured
        return sprite;
    }
    if (std::find(chain.begin(), chain.end(), display.name) != chain.end()) {
        log("Armature: armature %s would contain itself through bone %s of %s", display.name.c_str(),
            bone.name.c_str(), getName().c_str());
        return nullptr;
    }
    Armature* nested = build(display.name, chain);
    if (nested) nested_.pushBack(nested);
    return nested;
}

// Bones are built in the data's order, so a bone's data index is its index here.
Bone* Armature::getBone(const std::string& name) const {
    const int index = data_->boneIndex(name);
    return index < 0 ? nullptr : bones_.at(static_cast<std::size_t>(index));
}

void Armature::update(float dt) {
    animation_.advance(dt);
    applyPoses();
    for (Armature* nested : nested_)
        nested->update(dt);
}

void Armature::visitWithTransform(RenderQueue* queue, const AffineTransform& parentToWorld) {
    applyPoses();
    Node::visitWithTransform(queue, parentToWorld);
}

void Armature::applyPoses() {
    if (posed_ && appliedRevision_ == animation_.poseRevision()) return;
    const std::vector<BonePose>& poses = animation_.poses();
    bool zChanged = false;
    for (std::size_t index = 0; index < poses.size(); ++index)
        zChanged |= bones_.at(index)->applyPose(poses[index]);
    if (zChanged) putInDrawingOrder();
    appliedRevision_ = animation_.poseRevision();
    posed_ = true;
}

// A z change moves a node behind its siblings of the new z, so the order of
// equal z would depend on the poses before. Moving every display, then every
// bone, in data order to the end of its z makes it the data's order again.
void Armature::putInDrawingOrder() {
    for (Bone* bone : bones_)
        bone->putDisplaysInOrder();
    for (Bone* bone : bones_)
        bone->getParent()->reorderChild(bone, bone->getZOrder());
}

} // namespace engine
