#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

namespace vorn {

// A blank scene between levels and on the way back to the level select: it
// asks the platform for an interstitial advertisement and moves on, once,
// when the platform reports it shown or failed, or after three seconds.
class XBWShowAds : public engine::Layer {
  public:
    static constexpr float kLongestWaitSeconds = 3.0f;

    static XBWShowAds* create();
    // The caller takes the scene's layer (`layerOf`) and sets
    // `toLevelSelect` before handing the scene to the director.
    static engine::Scene* scene();
    static XBWShowAds* layerOf(engine::Scene* scene);
    ~XBWShowAds() override;

    void onEnter() override;
    void onTimer();
    void onEnterFrame(float dt);
    // Requests the next scene the first time only.
    void doNext();

    // True continues to the level select, false to a new game scene.
    bool toLevelSelect = false;

  private:
    XBWShowAds() = default;

    bool done = false;
};

} // namespace vorn
