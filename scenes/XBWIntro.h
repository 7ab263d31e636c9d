#pragma once

#include "scenes/XBWLayer.h"

namespace engine {
class ColorLayer;
class Sprite;
} // namespace engine

namespace engine {
class Scene;
}

namespace vorn {

// The first scene: the publisher's splash "tandro_splash.png" centred on
// white for three seconds, then the main menu without a fade.
class XBWIntro : public XBWLayer {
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
    void layOut() override;

    // Children of the layer once it has entered the running scene.
    engine::ColorLayer* white = nullptr;
    engine::Sprite* splash = nullptr;
};

} // namespace vorn
