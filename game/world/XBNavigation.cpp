#include "game/world/XBNavigation.h"

#include "engine/core/Log.h"

namespace vorn {

namespace {

// What runs before the scene layer has installed its moves (tools, tests of
// the game alone): the move is logged and the running scene stays.
class XBNoNavigation : public XBNavigation {
  public:
    void restartLevel(float) override { refuse("restart level"); }
    void levelSelect(float) override { refuse("level select"); }
    void mainMenu(float) override { refuse("main menu"); }
    void adSceneBeforeLevel(float) override { refuse("advertisement scene"); }
    void adSceneBeforeLevelSelect(float) override { refuse("advertisement scene before the level select"); }

  private:
    static void refuse(const char* move) { engine::log("XBNavigation: no scenes installed for %s", move); }
};

XBNoNavigation noNavigation;
XBNavigation* installed = nullptr;

} // namespace

XBNavigation* XBNavigation::install(XBNavigation* navigation) {
    XBNavigation* previous = installed;
    installed = navigation;
    return previous;
}

XBNavigation& XBNavigation::current() { return installed ? *installed : noNavigation; }

} // namespace vorn
