#pragma once

#include "scenes/XBWLayer.h"

namespace engine {
class Scene;
class Sprite;
} // namespace engine

namespace vorn {

class XBGameField;
class XBGameObject;

// The title screen: the menu background with the hero and blobs standing on
// it (a picture of the main menu's own), the field of "main menu.xml" (the
// logo and the buttons) and, on the first visit since the game started, the
// sound set-up (stored mute flags, the music, the button sound). It leads to
// the level select, the options and the credits, and through the platform
// to the social and "more games" pages.
class XBWMainMenu : public XBWLayer {
  public:
    static XBWMainMenu* create();
    static engine::Scene* scene();
    ~XBWMainMenu() override;

    void onEnter() override;
    // The call-back of every menu button.
    void onLevelButton(XBGameObject* button);
    // The back button: where the program can end itself (not in a browser),
    // a small window asks whether to quit; a second back closes it. Returns
    // whether the menu took it.
    bool onBack();
    // "yes" quits, "no" closes the window.
    void onQuitButton(XBGameObject* button);
    XBGameObject* getQuitWindow() const { return quitWindow; }
    XBGameField* getField() const { return field; }

    // Whether the first-visit set-up has run since the game started; the
    // game's start-up (app::forgetLoadedGame) forgets it with `forgetFirstVisit`.
    static bool hasSetUpSound();
    static void forgetFirstVisit();
    // The first-visit set-up, for a run that starts in a level without the
    // menu (`--level`, a replay): the music plays there as it would have.
    static void setUpSoundOnce();

  private:
    XBWMainMenu();

    void addHero();
    void wireButtons();
    void layOut() override;
    void placeButtons();
    void animateEntrance();
    void finishEntrance();

    void closeQuitWindow();
    // Where the quit window sits: the middle of the window.
    engine::Point quitWindowPlace() const;

    XBGameField* field = nullptr;         // a child of the layer
    engine::Sprite* background = nullptr; // a child of the layer
    XBGameObject* quitWindow = nullptr;   // an object of the field while open
};

} // namespace vorn
