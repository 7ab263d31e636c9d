#include "engine/assets/Animation.h"

namespace engine {

Animation* Animation::create(Vector<SpriteFrame> frames, float delayPerUnit) {
    auto* animation = new Animation(std::move(frames), delayPerUnit);
    animation->autorelease();
    return animation;
}

} // namespace engine
