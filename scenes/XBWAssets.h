#pragma once

#include <array>
#include <string>
#include <vector>

#include "scenes/XBWLayer.h"

namespace engine {
class BitmapLabel;
class ColorLayer;
class Scene;
class Sprite;
} // namespace engine

namespace vorn {

// The "LOADING..." screen before the first level of a run: it waits 101
// frames, then loads the level graphics in four steps, one a frame (the
// common animations; the backgrounds and fireflies; the forest atlases; the
// skeletons), and goes on to the game scene. The first step starts decoding
// the pictures of all four on worker threads. What the forest and skeleton
// steps load depends on the resource profile.
class XBWAssets : public XBWLayer {
  public:
    // The states: 5 waits, 1 to 4 run their step, 0 is done.
    static constexpr int kWaiting = 5;
    static constexpr int kDone = 0;
    // Frames waited before the first step.
    static constexpr int kWaitFrames = 100;

    using SkeletonSet = std::array<std::string, 3>; // image, frame list, armature data

    static XBWAssets* create();
    static engine::Scene* scene();
    ~XBWAssets() override;

    // Entering the waiting state restarts its count.
    void setState(int newState);
    int getState() const { return state; }
    void createStep1();
    void createStep2();
    void createStep3();
    void createStep4();
    void onEnterFrame(float& dt);

    // The forest atlases and skeleton sets a resource profile loads.
    static std::vector<std::string> forestAtlases(const std::string& resourceProfile);
    static std::vector<SkeletonSet> skeletonSets(const std::string& resourceProfile);

  private:
    XBWAssets();
    void decodeAhead();
    void layOut() override;

    // Children of the layer (the label the cover's).
    engine::Sprite* background = nullptr;
    engine::ColorLayer* cover = nullptr;
    engine::BitmapLabel* label = nullptr;

    int state = kWaiting;
    int waitFrames = 0;
};

} // namespace vorn
