/*
 * Builds an autoreleased animation that takes over the frame list passed in.
 */
#include "engine/assets/Animation.h"

namespace engine {

Animation* Animation::create(Vector<SpriteFrame> frames, float delayPerUnit) {
    return autoreleased(new Animation(std::move(frames), delayPerUnit));
}

} // namespace engine
