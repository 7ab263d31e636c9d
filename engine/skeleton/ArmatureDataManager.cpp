#include "engine/skeleton/ArmatureDataManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonXmlReader.h"

namespace engine {

ArmatureDataManager& ArmatureDataManager::shared() {
    static ArmatureDataManager manager;
    return manager;
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& image, const std::string& frameList,
                                              const std::string& armatureFile) {
    auto set = std::make_tuple(image, frameList, armatureFile);
    if (registeredSets_.contains(set)) return;
    // The texture cache logs an image it cannot load; the frames then have
    // nothing to show and are left out, the armatures are still usable.
    if (Texture* texture = TextureCache::shared().addImage(image))
        SpriteFrameCache::shared().addSpriteFramesWithFile(frameList, texture);
    // A file that is not there, or cannot be read, may be there for a later registration; one that
    // was read, even empty, is the reader's to judge.
    FileRead read = FileUtils::shared().readResource(armatureFile);
    if (!read.ok()) {
        log("ArmatureDataManager: cannot read %s: %s", armatureFile.c_str(), read.error.c_str());
        return;
    }
    registeredSets_.insert(set);
    addArmatureData(readSkeletonXml(read.bytes, armatureFile), armatureFile);
}

void ArmatureDataManager::addArmatureData(std::vector<ArmatureData> armatures, const std::string& source) {
    for (ArmatureData& armature : armatures) {
        if (armatures_.contains(armature.name)) {
            log("ArmatureDataManager: armature %s of %s is already registered; the first one stays",
                armature.name.c_str(), source.c_str());
            continue;
        }
        // Copied first, because the order in which the arguments below are evaluated is not fixed
        // and the armature may already be moved from.
        std::string name = armature.name;
        armatures_.emplace(std::move(name), std::make_shared<const ArmatureData>(std::move(armature)));
    }
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto found = armatures_.find(name);
    return found == armatures_.end() ? nullptr : found->second;
}

void ArmatureDataManager::reset() {
    // Cleared along with the armatures, or registering the same files again would return early and
    // add nothing.
    registeredSets_.clear();
    armatures_.clear();
}

} // namespace engine
