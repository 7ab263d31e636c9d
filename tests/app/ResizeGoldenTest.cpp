// What the player sees at three window shapes, phone and tablet art: the main
// menu, the level select and a level with its pause window, each started at
// the shape and drawn over the shipped data, held against a golden picture
// (tests/fixtures/app/golden, shrunk four times each way so they stay small;
// WUMPO_UPDATE_GOLDENS=1 writes a missing one). The same screen started at
// the first shape and resized to the others in one process draws the golden
// of starting there, once its animations are back at the same point.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "app/GameKeys.h"
#include "app/HeadlessGame.h"
#include "app/LevelStart.h"
#include "engine/assets/FileUtils.h"
#include "engine/platform/Director.h"
#include "fixtures/pictures/PictureWriter.h"
#include "game/world/XBNavigation.h"
#include "scenes/MenuTest.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"
#include "support/EngineTest.h"
#include "support/GoldenImage.h"

namespace {

const engine::Size kShapes[] = {{960, 640}, {1280, 540}, {720, 960}};
constexpr int kShrink = 4;

struct Screen {
    const char* name; // of the goldens, before "-PROFILE-WxH.png"
    // Shows the screen from a fresh start: it runs from the next frame on.
    void (*show)(app::HeadlessGame& game);
    // Frames from the start to the first picture, and from a resize to the
    // next: the main menu's buttons have flown in by the first, and its logo's
    // bob (2 s) and the level select's pulse (0.9 s) are back at the same point
    // of their beat at each later one. A paused level stands still.
    unsigned settleFrames, resizeFrames;
};

void showMenu(engine::Scene* scene, app::HeadlessGame& game) {
    engine::Director::shared().replaceScene(scene);
    game.runner().step(1);
}

const Screen kScreens[] = {
    {"main-menu", [](app::HeadlessGame& game) { showMenu(vorn::XBWMainMenu::scene(), game); }, 144, 120},
    {"level-select",
     [](app::HeadlessGame& game) {
         showMenu(vorn::XBWMainMenu::scene(), game); // the menu loads the buttons' animations
         showMenu(vorn::XBWLevelSelect::scene(), game);
     },
     144, 108},
    // Paused once the level's banner has gone: the pause window over the HUD.
    {"pause",
     [](app::HeadlessGame& game) {
         showMenu(vorn::XBWMainMenu::scene(), game); // the menu loads the interface's animations
         ASSERT_TRUE(app::startLevel(WUMPO_FIXTURES "/content/levels/hud_level.xml"));
         game.runner().step(300);
         ASSERT_TRUE(app::togglePause());
     },
     120, 120},
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

class ResizeGoldenTest : public EngineTest, public ::testing::WithParamInterface<std::tuple<Screen, bool>> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        menus::forgetLoadedGame();
    }
    void TearDown() override {
        game.reset();
        vorn::XBNavigation::install(nullptr);
        menus::forgetLoadedGame();
        EngineTest::TearDown();
    }

    const Screen& screen() const { return std::get<0>(GetParam()); }
    bool tablet() const { return std::get<1>(GetParam()); }

    // A fresh game on the profile's art with a window of that size, the screen shown and settled.
    void start(engine::Size window) {
        game.reset();
        menus::forgetLoadedGame();
        engine::FileUtils::shared().setResourceRoot(WUMPO_DATA);
        // Every shape is more than six inches wide at 100 dots per inch (a
        // tablet) and less at the phone's 326.
        game = std::make_unique<app::HeadlessGame>(engine::DeviceProfile{window, tablet() ? 100.0f : 326.0f},
                                                   1.0f / 60, save.path().string(), "1");
        screen().show(*game);
        game->runner().step(screen().settleFrames);
    }
    void resize(engine::Size window) {
        game->runner().setFrameSize(window);
        game->runner().step(screen().resizeFrames);
    }
    // The last frame against the golden of the screen at that shape.
    void expectGolden(engine::Size window, const char* how) {
        std::string shape = std::to_string(int(window.width)) + "x" + std::to_string(int(window.height));
        std::string name = std::string(screen().name) + "-" + (tablet() ? "tablet" : "phone") + "-" + shape;
        std::string drawn = save.file(name + "-" + how + ".png"),
                    shrunk = save.file(name + "-" + how + "-small.png");
        ASSERT_TRUE(game->runner().savePng(drawn));
        ASSERT_TRUE(writeShrunkPng(drawn, shrunk, kShrink));
        SCOPED_TRACE(testing::Message() << how << " " << shape);
        expectMatchesGolden(shrunk, WUMPO_FIXTURES "/app/golden/" + name + ".png");
    }

    pictures::TempFolder save{"resize_golden"};
    std::unique_ptr<app::HeadlessGame> game;
};

TEST_P(ResizeGoldenTest, DrawsTheGoldenOfEachShapeStartedThereAndResizedThere) {
    for (engine::Size shape : kShapes) {
        start(shape);
        if (HasFatalFailure()) return;
        expectGolden(shape, "started");
    }
    start(kShapes[0]);
    for (std::size_t shape : {1, 2, 0}) {
        resize(kShapes[shape]);
        expectGolden(kShapes[shape], "resized");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ResizeGoldenTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::Bool()),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param).name) + "_" +
                                                (std::get<1>(info.param) ? "tablet" : "phone");
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
