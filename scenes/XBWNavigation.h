#pragma once

#include "game/world/XBNavigation.h"

namespace vorn {

// The scene moves of the in-game windows, made with the menu scenes: each
// replaces the running scene through a fade of the length asked for.
class XBWNavigation : public XBNavigation {
  public:
    // Makes the game's navigation this one (start-up).
    static void install();

    void restartLevel(float fade) override;
    void levelSelect(float fade) override;
    void mainMenu(float fade) override;
    void adSceneBeforeLevel(float fade) override;
    void adSceneBeforeLevelSelect(float fade) override;
};

} // namespace vorn
