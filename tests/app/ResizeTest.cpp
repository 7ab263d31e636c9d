// Every screen outside a level follows the window's size: the game started
// headless over the shipped data on phone and tablet art, each scene resized
// through three window shapes in one process and compared, quad for quad,
// with the same scene started at that size; every button it shows lies
// inside the window; what the player did on the screen survives the resize.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameKeys.h"
#include "app/HeadlessGame.h"
#include "app/LevelStart.h"
#include "app/report/LayoutReport.h"
#include "engine/assets/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "fixtures/pictures/PictureWriter.h"
#include "game/ui/XBOptionsController.h"
#include "game/world/XBNavigation.h"
#include "scenes/MenuTest.h"
#include "scenes/XBWAssets.h"
#include "scenes/XBWCredits.h"
#include "scenes/XBWIntro.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"
#include "scenes/XBWOptions.h"
#include "scenes/XBWStory.h"
#include "support/EngineTest.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/widgets/XBButton.h"

namespace {

const engine::Size kShapes[] = {{960, 640}, {1280, 540}, {720, 960}};

struct Screen {
    const char* name;
    engine::Scene* (*make)();
    // Frames from the scene's start to the first comparison and between the
    // later ones: the main menu's buttons have flown in by then (the first
    // resize comes while they fly), its logo's bob (2 s) and the level
    // select's pulse (0.9 s) are at the same point of their beat.
    unsigned firstFrames, laterFrames;
};

const Screen kScreens[] = {
    {"intro", vorn::XBWIntro::scene, 12, 6},
    {"main menu", vorn::XBWMainMenu::scene, 144, 120},
    {"level select", vorn::XBWLevelSelect::scene, 144, 108},
    {"options", vorn::XBWOptions::scene, 12, 6},
    {"credits", vorn::XBWCredits::scene, 12, 6},
    {"story", vorn::XBWStory::scene, 12, 6},
    {"loading", vorn::XBWAssets::scene, 12, 6},
};

// What a frame drew, enough to tell two layouts apart.
struct Drawn {
    std::vector<engine::Vertex> vertices;
    std::vector<bool> textured; // per batch
    std::vector<std::size_t> batchQuads;
};

Drawn drawn(const engine::RenderQueue& queue) {
    Drawn frame{queue.vertices(), {}, {}};
    for (const engine::RenderQueue::Batch& batch : queue.batches()) {
        frame.textured.push_back(batch.texture != nullptr);
        frame.batchQuads.push_back(batch.quadCount);
    }
    return frame;
}

void expectSameDrawing(const Drawn& resized, const Drawn& started) {
    ASSERT_EQ(resized.batchQuads, started.batchQuads);
    ASSERT_EQ(resized.textured, started.textured);
    ASSERT_EQ(resized.vertices.size(), started.vertices.size());
    int differing = 0;
    for (std::size_t i = 0; i < started.vertices.size() && differing < 5; ++i) {
        const engine::Vertex &a = resized.vertices[i], &b = started.vertices[i];
        bool same = std::fabs(a.position.x - b.position.x) < 0.01f &&
                    std::fabs(a.position.y - b.position.y) < 0.01f && a.texCoord == b.texCoord &&
                    a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                    a.color.a == b.color.a;
        if (!same) {
            ++differing;
            ADD_FAILURE() << "quad " << i / 4 << " corner " << i % 4 << " at (" << a.position.x << ", "
                          << a.position.y << ") resized, (" << b.position.x << ", " << b.position.y
                          << ") started at that size";
        }
    }
}

// Every button on screen is whole inside the window.
void expectButtonsInside(engine::Size window, bool expectSome) {
    int shown = 0;
    for (const app::ButtonPlace& button : app::shownButtons()) {
        if (!button.visible) continue;
        ++shown;
        const engine::Rect& r = button.rect;
        EXPECT_TRUE(r.getMinX() >= -0.5f && r.getMinY() >= -0.5f && r.getMaxX() <= window.width + 0.5f &&
                    r.getMaxY() <= window.height + 0.5f)
            << button.scene << " \"" << button.id << "\" at " << r.getMinX() << ", " << r.getMinY() << " "
            << r.size.width << " x " << r.size.height << " in " << window.width << " x " << window.height;
    }
    if (expectSome) {
        EXPECT_GT(shown, 0);
    }
}

class ResizeTest : public EngineTest, public ::testing::WithParamInterface<bool> {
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

    // A fresh game on the profile's art with a window of that size.
    void startGame(engine::Size window) {
        game.reset();
        menus::forgetLoadedGame();
        engine::FileUtils::shared().setResourceRoot(WUMPO_DATA);
        // Every shape is more than six inches wide at 100 dots per inch (a
        // tablet) and less at the phone's 326.
        float dpi = GetParam() ? 100 : 326;
        game = std::make_unique<app::HeadlessGame>(engine::DeviceProfile{window, dpi}, 1.0f / 60,
                                                   save.path().string(), "1");
    }
    // Runs the scene from the next frame on, then `frames` frames of it.
    void show(const Screen& screen, unsigned frames) {
        engine::Director::shared().replaceScene(screen.make());
        game->runner().step(frames + 1);
    }
    void resize(engine::Size window) { game->runner().setFrameSize(window); }
    void step(unsigned frames) { game->runner().step(frames); }
    template <class Layer> static Layer* layer() {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        return scene && scene->childrenCount() ? dynamic_cast<Layer*>(scene->getChildren().at(0)) : nullptr;
    }

    pictures::TempFolder save{"resize"};
    std::unique_ptr<app::HeadlessGame> game;
};

TEST_P(ResizeTest, EveryMenuResizedLaysOutAsOneStartedAtThatSizeWithItsButtonsInside) {
    // The scenes started at each shape, drawn after the frames the resized
    // ones will have run by their comparisons.
    std::vector<std::vector<Drawn>> started(std::size(kScreens));
    for (engine::Size shape : kShapes) {
        startGame(shape);
        for (std::size_t s = 0; s < std::size(kScreens); ++s) {
            show(kScreens[s], kScreens[s].firstFrames);
            started[s].push_back(drawn(game->runner().renderQueue()));
            expectButtonsInside(shape, s > 0 && s < 5);
        }
    }
    // One process: each scene from the first shape through the others and back.
    startGame(kShapes[0]);
    for (std::size_t s = 0; s < std::size(kScreens); ++s) {
        const Screen& screen = kScreens[s];
        SCOPED_TRACE(screen.name);
        show(screen, screen.firstFrames - screen.laterFrames);
        for (std::size_t shape : {1, 2, 0}) {
            SCOPED_TRACE(testing::Message() << kShapes[shape].width << "x" << kShapes[shape].height);
            resize(kShapes[shape]);
            step(screen.laterFrames);
            expectSameDrawing(drawn(game->runner().renderQueue()), started[s][shape]);
            expectButtonsInside(kShapes[shape], s > 0 && s < 5);
        }
    }
}

TEST_P(ResizeTest, AScreenKeepsWhatThePlayerDidThroughAResize) {
    startGame(kShapes[0]);
    show(kScreens[1], 1); // the menu loads the buttons' animations
    // The level select's second page, and a resize during the scroll to the third.
    show(kScreens[2], 1);
    auto* select = layer<vorn::XBWLevelSelect>();
    ASSERT_NE(select, nullptr);
    select->onNavButtonFwd(nullptr);
    step(70);
    resize(kShapes[1]);
    step(1);
    float width = engine::Director::shared().getWinSize().width;
    EXPECT_FLOAT_EQ(select->getScrollView()->getContentOffset().x, -width);
    select->onNavButtonFwd(nullptr);
    step(20);
    resize(kShapes[2]);
    step(1);
    width = engine::Director::shared().getWinSize().width;
    EXPECT_FLOAT_EQ(select->getScrollView()->getContentOffset().x, -2 * width);
    EXPECT_EQ(select->getScrollMotion(), 0); // the page buttons still answer
    select->onNavButtonBck(nullptr);
    step(70);
    EXPECT_FLOAT_EQ(select->getScrollView()->getContentOffset().x, -width);

    // The options: a setting changed stays changed, the window the same one.
    show(kScreens[3], 1);
    auto* options = layer<vorn::XBWOptions>();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->getController(), nullptr);
    vorn::XBButton* sound = options->getController()->getSoundButton();
    ASSERT_NE(sound, nullptr);
    int soundFrame = sound->getMDisplay()->curFrame();
    options->getController()->onSoundBut(sound);
    ASSERT_NE(sound->getMDisplay()->curFrame(), soundFrame);
    resize(kShapes[0]);
    step(2);
    EXPECT_EQ(options->getController()->getSoundButton(), sound);
    EXPECT_NE(sound->getMDisplay()->curFrame(), soundFrame);

    // The story: a resize half-way leaves its pictures fading in on time.
    show(kScreens[5], 5 * 60);
    auto* story = layer<vorn::XBWStory>();
    ASSERT_NE(story, nullptr);
    resize(kShapes[1]);
    step(1);
    EXPECT_EQ(story->getState(), vorn::XBWStory::kShowing);
    ASSERT_EQ(story->getFrames().size(), 8u);
    EXPECT_EQ(story->getFrames().at(2)->getOpacity(), 255); // in at 3.4 + 0.4 s
    EXPECT_EQ(story->getFrames().at(7)->getOpacity(), 0);
    step(6 * 60);
    EXPECT_EQ(story->getState(), vorn::XBWStory::kWaitingForTouch);
}

// The buttons on screen by id, but the pulsing one of the next level.
std::vector<std::pair<std::string, engine::Rect>> stillButtons() {
    std::vector<std::pair<std::string, engine::Rect>> buttons;
    for (const app::ButtonPlace& button : app::shownButtons())
        if (button.visible && button.id != "1") buttons.emplace_back(button.id, button.rect);
    return buttons;
}

// A scene asked for before a resize, still fading in or waiting to run,
// comes out laid out for the window it appears in.
TEST_P(ResizeTest, ASceneOnItsWayInLaysOutForTheWindowItArrivesIn) {
    startGame(kShapes[1]);
    show(kScreens[1], 1); // the menu loads the buttons' animations
    show(kScreens[2], kScreens[2].firstFrames);
    auto expected = stillButtons();
    ASSERT_FALSE(expected.empty());

    startGame(kShapes[0]);
    show(kScreens[1], 10);
    engine::Director::shared().replaceSceneWithFade(vorn::XBWLevelSelect::scene(), 1.5f);
    step(2);
    ASSERT_TRUE(engine::Director::shared().isInTransition());
    resize(kShapes[1]);
    step(kScreens[2].firstFrames);
    ASSERT_NE(layer<vorn::XBWLevelSelect>(), nullptr);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    auto buttons = stillButtons();
    ASSERT_EQ(buttons.size(), expected.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].first, expected[i].first);
        EXPECT_NEAR(buttons[i].second.origin.x, expected[i].second.origin.x, 0.01f) << buttons[i].first;
        EXPECT_NEAR(buttons[i].second.origin.y, expected[i].second.origin.y, 0.01f) << buttons[i].first;
    }
}

// A level with its pause window open: resized while the window flies in, the
// window, its buttons and the interface's take the places of a level started
// at that size, inside the window.
TEST_P(ResizeTest, ALevelWithItsPauseWindowResizedPlacesItsButtonsAsOneStartedAtThatSize) {
    const std::string level = WUMPO_FIXTURES "/content/levels/hud_level.xml";
    auto pauseLevel = [&] {
        show(kScreens[1], 1); // the menu loads the interface's animations
        ASSERT_TRUE(app::startLevel(level));
        step(300); // the level's banner has gone
        ASSERT_TRUE(app::togglePause());
        step(20);
    };
    std::vector<std::vector<std::pair<std::string, engine::Rect>>> started;
    for (engine::Size shape : kShapes) {
        startGame(shape);
        pauseLevel();
        step(120);
        started.push_back(stillButtons());
        ASSERT_GT(started.back().size(), 2u);
        expectButtonsInside(shape, true);
    }
    startGame(kShapes[0]);
    pauseLevel();
    for (std::size_t shape : {1, 2, 0}) {
        SCOPED_TRACE(testing::Message() << kShapes[shape].width << "x" << kShapes[shape].height);
        resize(kShapes[shape]);
        step(120);
        auto buttons = stillButtons();
        ASSERT_EQ(buttons.size(), started[shape].size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i].first, started[shape][i].first);
            EXPECT_NEAR(buttons[i].second.origin.x, started[shape][i].second.origin.x, 0.01f)
                << buttons[i].first;
            EXPECT_NEAR(buttons[i].second.origin.y, started[shape][i].second.origin.y, 0.01f)
                << buttons[i].first;
        }
        expectButtonsInside(kShapes[shape], true);
    }
}

INSTANTIATE_TEST_SUITE_P(Art, ResizeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "tablet" : "phone"; });

} // namespace
