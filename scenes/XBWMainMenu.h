#pragma once

#include "scenes/XBWLayer.h"

namespace engine {
class Scene;
class Sprite;
} // namespace engine

namespace vorn {

class XBGameField;
class XBGameObject;

// The title screen: the menu background, the field of "main menu.xml" (the
// logo and the buttons) and, on the first visit of the process, the sound
// set-up (stored mute flags, the music, the button sound). It leads to the
// level select, the options and the credits, and through the platform to
// the social and "more games" pages.
class XBWMainMenu : public XBWLayer {
  public:
    static constexpr float kMusicVolume = 0.25f;

    static XBWMainMenu* create();
    static engine::Scene* scene();
    ~XBWMainMenu() override;

    void onEnter() override;
    // The call-back of every menu button.
    void onLevelButton(XBGameObject* button);
    XBGameField* getField() const { return field; }

    // Whether the first-visit set-up has run in this process; tests start a
    // fresh process's state with `forgetFirstVisit`.
    static bool hasSetUpSound();
    static void forgetFirstVisit();

  private:
    XBWMainMenu();

    void setUpSoundOnce();
    void wireButtons();
    void layOut() override;
    void placeButtons();
    void animateEntrance();
    void finishEntrance();

    XBGameField* field = nullptr;         // a child of the layer
    engine::Sprite* background = nullptr; // a child of the layer
};

} // namespace vorn
