/*
 * Looks up timelines and bones by name in list order: the first match wins when names repeat, and
 * a miss gives nullptr or -1.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

const BoneTimeline* MovementData::timelineFor(const std::string& bone) const {
    for (const BoneTimeline& timeline : timelines)
        if (timeline.bone == bone) return &timeline;
    return nullptr;
}

int ArmatureData::boneIndex(const std::string& bone) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

} // namespace engine
