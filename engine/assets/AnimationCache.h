#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Ptr.h"

namespace engine {

class Animation;

// Animations by name, for the whole process.
class AnimationCache {
  public:
    static AnimationCache& shared();

    // Holds the animation under `name`, replacing any animation of that name.
    void addAnimation(Animation* animation, const std::string& name);
    // nullptr when there is none.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    void removeAllAnimations();
    std::size_t animationCount() const { return animations_.size(); }

  private:
    std::unordered_map<std::string, Ptr<Animation>> animations_;
};

} // namespace engine
