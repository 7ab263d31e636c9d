#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Sprite.h"
#include "scenes/XBWLayer.h"
#include "vorn/widgets/XBFocusNavigator.h"

namespace engine {
class ColorLayer;
class Scene;
} // namespace engine

namespace vorn {

// The comic before the first level: eight pictures of "comics.plist" fade
// in one after another on black; once the last is in, a small prompt says so
// and the first touch, key or pad button goes on to the loading scene or
// straight to the game. It cannot be skipped.
//
// The end of the comic runs on the layer's own timer, so a picture missing
// from the data cannot hold the story up.
class XBWStory : public XBWLayer, public XBNavigationListener {
  public:
    static constexpr int kPictures = 8;
    static constexpr float kFirstFadeSeconds = 2.0f; // picture 2 starts fading in
    static constexpr float kFadeSpacing = 1.4f;      // between fade starts
    static constexpr float kFadeSeconds = 0.4f;
    // The states.
    static constexpr int kShowing = 0;
    static constexpr int kWaitingForTouch = 1;
    static constexpr int kLeaving = 2;

    static XBWStory* create();
    // The caller takes the scene's layer (`layerOf`) and sets
    // `loadAssetsFirst` before handing the scene to the director.
    static engine::Scene* scene();
    static XBWStory* layerOf(engine::Scene* scene);
    ~XBWStory() override;

    void onEnter() override;
    void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    // Any key or pad button, as a touch.
    bool onNavigation(engine::Navigation navigation) override;
    // Goes on once the last picture is in (and only once); returns whether it did.
    bool goOn();
    // The last picture is in: the prompt shows.
    void onComicsDone();
    // "tap or press a key", once the comic is done; none before.
    engine::Node* getPrompt() const { return prompt; }
    void onEnterFrame(float dt);
    int getState() const { return state; }
    // The pictures found, in order.
    const engine::Vector<engine::Sprite>& getFrames() const { return frames; }

    // True goes on to the loading scene, false to the game.
    bool loadAssetsFirst = false;

  private:
    XBWStory();

    // Adds picture `number` (1 to 8), with its fade-in starting at `fadeStart`.
    void addPicture(int number, float fadeStart);
    // The pictures stay centred, the black covers the window.
    void layOut() override;
    void showPrompt();
    // At the foot of the window, in the layer's space (its origin is the window's centre).
    static engine::Point promptPlace();

    engine::Vector<engine::Sprite> frames;
    engine::ColorLayer* backdrop = nullptr; // a child of the layer
    engine::Node* prompt = nullptr;         // a child of the layer
    int state = kShowing;
};

} // namespace vorn
