#pragma once

namespace vorn {

// The scene moves that the in-game windows and the scenario ask for. The game
// knows no menu scene: the scene layer installs its implementation at
// start-up, tests install a recording one. Until one is installed every move
// is one log line and nothing else.
class XBNavigation {
  public:
    virtual ~XBNavigation() = default;

    // A fresh game scene for the current level.
    virtual void restartLevel() = 0;
    // The level after the current one becomes current and starts.
    virtual void nextLevel() = 0;
    virtual void levelSelect() = 0;
    virtual void mainMenu() = 0;
    // The advertisement scene, which then starts the current level.
    virtual void adSceneBeforeLevel() = 0;

    // Installs the navigation (not owned; it must outlive its use) and
    // returns the previous one. None puts the logging default back.
    static XBNavigation* install(XBNavigation* navigation);
    // The installed navigation, or the logging default.
    static XBNavigation& current();
};

} // namespace vorn
