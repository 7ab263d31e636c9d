#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

namespace vorn {

// The first scene: the publisher's splash "tandro_splash.png" centred on
// white for three seconds, then the main menu without a fade.
class XBWIntro : public engine::Layer {
  public:
    static constexpr float kSplashSeconds = 3.0f;

    static XBWIntro* create();
    static engine::Scene* scene();
    ~XBWIntro() override;

    void onEnter() override;
    // End of the splash.
    void onTime();

  private:
    XBWIntro() = default;
};

} // namespace vorn
