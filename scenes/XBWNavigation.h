#pragma once

#include "game/world/XBNavigation.h"

namespace vorn {

// The scene moves of the in-game windows, made with the menu scenes:
// every move replaces the running scene through a fade.
class XBWNavigation : public XBNavigation {
  public:
    static constexpr float kNextLevelFadeSeconds = 0.7f;
    static constexpr float kRestartFadeSeconds = 0.5f;

    // Makes the game's navigation this one (start-up).
    static void install();

    // A fresh game scene for the current level.
    void restartLevel() override;
    // The next level (the tutorial again after the last) becomes current;
    // every fifth level (indices 1, 6, 11, 16, 21) starts after the
    // advertisement scene, the others at once.
    void nextLevel() override;
    void levelSelect() override;
    void mainMenu() override;
    void adSceneBeforeLevel() override;
};

} // namespace vorn
