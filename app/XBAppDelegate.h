#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/XBDisplayProfile.h"
#include "engine/core/Geometry.h"

namespace app {

// The scene files of the one pack, in play order: the tutorial, then the
// twenty-five forest levels.
const std::vector<std::string>& levelFileNames();

// Lets go of what an earlier start of the game in this process loaded or set
// up once: the prefabs, animations, sprite frames, textures, skeletons and
// bitmap fonts, the main menu's sound set-up, the loading screen's graphics
// and the level scene's preparation. Start-up does this first, so that a
// start after another (tests, benchmarks and tools start the game again,
// maybe for another profile, whose pictures and prefabs share names with the
// first one's) runs as the first start of a process does.
void forgetLoadedGame();

// The application: start-up once the view exists, and what happens when it
// leaves the screen and comes back.
//
// Start-up forgets what an earlier start loaded (forgetLoadedGame), reads
// the device's frame and density (engine::Device), decides the display
// profile, gives the view its design resolution, points the file search at
// the profile's folders, sets the content scale, stores the profile in the
// game manager, builds the pack of levels, loads the stored progress, the
// prefab files and "assets.xml", installs the scene moves the game asks
// for, and runs the intro.
class XBAppDelegate {
  public:
    // Gives the view its nominal design resolution (the view widens it to its
    // frame under the fixed-height policy and tells the director).
    using DesignResolution = std::function<void(engine::Size design)>;

    explicit XBAppDelegate(DesignResolution setDesignResolution);

    // Returns true (the engine's convention for a start that went on).
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // The window lost the keyboard to another window (or the page its tab):
    // the music pauses, the game goes on drawing. Coming back resumes it.
    void applicationDidLoseFocus();
    void applicationDidGainFocus();

    // What start-up decided (empty before it ran).
    const XBDisplayProfile& getProfile() const { return profile; }

  private:
    void decideProfile();
    void useResources() const;
    void storeProfile() const;
    void loadGameData() const;

    DesignResolution setDesignResolution;
    XBDisplayProfile profile;
};

} // namespace app
