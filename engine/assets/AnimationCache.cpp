/*
 * One process-wide map from name to animation; adding a null animation changes nothing, so an
 * earlier entry stays.
 */
#include "engine/assets/AnimationCache.h"

#include "engine/assets/Animation.h"

namespace engine {

AnimationCache& AnimationCache::shared() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) animations_[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : found->second.get();
}

void AnimationCache::removeAnimationByName(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAllAnimations() {
    // The swap empties the cache before the animations are let go, so code run by their release
    // finds it already empty.
    std::unordered_map<std::string, Ptr<Animation>> removed;
    removed.swap(animations_);
}

} // namespace engine
