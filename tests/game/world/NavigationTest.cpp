/*
 * Checks where scene moves go. A recording navigation installs itself when it is built and puts
 * the former one back when it dies, so nested scopes behave like a stack. The test makes moves
 * through XBNavigation::current() at each depth, compares what each recorder noted, and then makes
 * one last move with no recorder left, which should show up in the log.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/world/XBNavigation.h"

using ::testing::ElementsAre;
using vorn::XBNavigation;

namespace {

// Installed for its lifetime; writes down each move and its fade.
class Moves : public XBNavigation {
  public:
    Moves() : previous(install(this)) {}
    ~Moves() override { install(previous); }
    void restartLevel(float fade) override { note("restart", fade); }
    void levelSelect(float fade) override { note("level select", fade); }
    void mainMenu(float fade) override { note("main menu", fade); }
    void adSceneBeforeLevel(float fade) override { note("ad, level", fade); }
    void adSceneBeforeLevelSelect(float fade) override { note("ad, level select", fade); }
    std::vector<std::string> seen;

  private:
    // std::to_string writes six decimals, so a restart with a fade of 0.5f is noted as "restart
    // 0.500000".
    void note(const char* move, float fade) {
        seen.push_back(std::string(move) + " " + std::to_string(fade));
    }
    XBNavigation* previous;
};

TEST(NavigationTest, MovesGoToTheInstalledNavigationAndAreOnlyLoggedWithoutOne) {
    {
        Moves outer;
        XBNavigation::current().restartLevel(0.5f);
        {
            Moves inner;
            XBNavigation::current().mainMenu(1.0f);
            EXPECT_THAT(inner.seen, ElementsAre("main menu 1.000000"));
        }
        XBNavigation::current().adSceneBeforeLevel(0.25f);
        EXPECT_THAT(outer.seen, ElementsAre("restart 0.500000", "ad, level 0.250000"));
    }
    engine::LogCapture log;
    XBNavigation::current().levelSelect(0.5f);
    EXPECT_TRUE(log.contains("no scenes installed for level select"));
}

} // namespace
