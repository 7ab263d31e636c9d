#pragma once

#include <cstddef>

#include "engine/assets/SpriteFrame.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace engine {

// Sprite frames shown in order, each for `delayPerUnit` seconds. Displays
// that step frames themselves use a delay of 0.
class Animation : public Object {
  public:
    static Animation* create(Vector<SpriteFrame> frames, float delayPerUnit);

    const Vector<SpriteFrame>& getFrames() const { return frames_; }
    std::size_t getFrameCount() const { return frames_.size(); }
    // nullptr past the end.
    SpriteFrame* getFrame(std::size_t index) const { return frames_.at(index); }
    void addSpriteFrame(SpriteFrame* frame) { frames_.pushBack(frame); }

    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

  private:
    Animation(Vector<SpriteFrame> frames, float delayPerUnit)
        : frames_(std::move(frames)), delayPerUnit_(delayPerUnit) {}

    Vector<SpriteFrame> frames_;
    float delayPerUnit_;
};

} // namespace engine
