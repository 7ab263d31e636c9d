#pragma once

namespace vorn {

// The scene moves that the in-game windows and the scenario ask for. The game
// knows no menu scene: the scene layer installs its implementation at
// start-up, tests install a recording one. Until one is installed every move
// is one log line and nothing else.
class XBNavigation {
  public:
    virtual ~XBNavigation() = default;

    // Each move replaces the running scene through a fade of that many
    // seconds.
    // A fresh game scene for the current level.
    virtual void restartLevel(float fade) = 0;
    virtual void levelSelect(float fade) = 0;
    virtual void mainMenu(float fade) = 0;
    // The advertisement scene, which then starts the current level.
    virtual void adSceneBeforeLevel(float fade) = 0;
    // The advertisement scene, which then goes to the level select.
    virtual void adSceneBeforeLevelSelect(float fade) = 0;

    // Installs the navigation (not owned; it must outlive its use) and
    // returns the previous one. None puts the logging default back.
    static XBNavigation* install(XBNavigation* navigation);
    // The installed navigation, or the logging default.
    static XBNavigation& current();
};

} // namespace vorn
