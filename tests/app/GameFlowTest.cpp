// The whole flow over the shipped data, headless, driven by touches: from
// the intro through the menus and the story to the first level, and back to
// the level select.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameKeys.h"
#include "app/HeadlessGame.h"
#include "app/LevelStart.h"
#include "app/RunningScene.h"
#include "app/report/RunReport.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefaults.h"
#include "fixtures/pictures/PictureWriter.h"
#include "game/world/XBNavigation.h"
#include "scenes/MenuTest.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"
#include "support/EngineTest.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"

namespace {

class GameFlowTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        menus::forgetLoadedGame();
        engine::FileUtils::shared().setResourceRoot(WUMPO_DATA);
        report = std::make_unique<app::RunReport>();
        game =
            std::make_unique<app::HeadlessGame>(engine::kPhoneProfile, 1.0f / 60, save.path().string(), "1");
    }
    void TearDown() override {
        report.reset();
        game.reset();
        vorn::XBNavigation::install(nullptr);
        menus::forgetLoadedGame();
        EngineTest::TearDown();
    }

    void step(unsigned frames = 1) {
        for (unsigned i = 0; i < frames; ++i) {
            game->runner().step();
            report->afterFrame();
        }
    }
    engine::Node* layer() const { return app::runningLayer(); }
    // Runs until the named scene runs and its fade is over (at most `seconds`).
    bool reach(const std::string& scene, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (app::RunReport::sceneName(engine::Director::shared().getRunningScene()) == scene &&
                !engine::Director::shared().isInTransition())
                return true;
            step();
        }
        return false;
    }
    void tap(engine::Point at) {
        game->runner().touchBegan(1, at.x, at.y);
        step();
        game->runner().touchEnded(1, at.x, at.y);
        step();
    }
    // Taps the centre of the display of the running menu field's object.
    void tapObject(vorn::XBGameField* field, const char* idd) {
        vorn::XBGameObject* object = field->findObjectByIDD(idd);
        ASSERT_NE(object, nullptr) << idd;
        const engine::Node* display = object->getMDisplay();
        engine::Size size = display->getContentSize();
        tap(display->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    pictures::TempFolder save{"flow"};
    std::unique_ptr<app::RunReport> report;
    std::unique_ptr<app::HeadlessGame> game;
};

TEST_F(GameFlowTest, FromTheIntroToTheFirstLevelAndBackToTheLevelSelect) {
    ASSERT_TRUE(reach("XBWMainMenu", 3.5f));
    step(130); // the buttons have come in
    // The static cast has no check of its own; it relies on the assertion above that the main
    // menu's scene is the running one.
    tapObject(static_cast<vorn::XBWMainMenu*>(layer())->getField(), "play");
    ASSERT_TRUE(reach("XBWLevelSelect", 2.5f));
    tapObject(static_cast<vorn::XBWLevelSelect*>(layer())->getField(), "1");
    ASSERT_TRUE(reach("XBWStory", 2.5f));
    step(11 * 60); // the comic is in
    tap({240, 160});
    ASSERT_TRUE(reach("XBWAssets", 2.5f));
    ASSERT_TRUE(reach("XBWGame", 4.0f));
    // The button named "1" stands for the level at index 0, since indices count from zero.
    EXPECT_EQ(vorn::XBGameManager::sharedGameManager()->getPack()->getCurrentLevel()->index, 0);
    step(60);
    // Back opens the pause window; its "menu" leads to the level select.
    ASSERT_TRUE(app::pressBack());
    step(60);
    vorn::XBGameField* world = nullptr;
    // The field is searched by type because the level's layer has no accessor used here; if
    // several children are fields, the last one is kept.
    for (engine::Node* child : layer()->getChildren())
        if (auto* field = dynamic_cast<vorn::XBGameField*>(child)) world = field;
    ASSERT_NE(world, nullptr);
    tapObject(world, "menu");
    ASSERT_TRUE(reach("XBWLevelSelect", 2.5f));

    std::vector<std::string> reached;
    nlohmann::json written = report->toJson();
    for (const auto& entry : written["scenes"])
        reached.push_back(entry["scene"]);
    // The whole list is compared, so a skipped, extra or swapped scene fails. The level select
    // appears twice because each visit gets its own entry.
    EXPECT_EQ(reached, (std::vector<std::string>{"XBWIntro", "XBWMainMenu", "XBWLevelSelect", "XBWStory",
                                                 "XBWAssets", "XBWGame", "XBWLevelSelect"}));
}

// A level started straight from the command line (--level, a replay) sets
// the sound up as the main menu would have on the way: the music plays, at
// its volume or silenced by the stored setting, and starting another level
// does not start it again.
TEST_F(GameFlowTest, ALevelStartedFromTheCommandLinePlaysTheMusicAsTheMenuWould) {
    struct Case {
        bool musicMuted;
        float heardVolume;
    };
    for (Case test : {Case{false, vorn::XBGameManager::kMusicVolume}, Case{true, 0.0f}}) {
        SCOPED_TRACE(test.musicMuted ? "music muted" : "music on");
        vorn::XBWMainMenu::forgetFirstVisit();
        engine::UserDefaults::shared().setBoolForKey("music_muted", test.musicMuted);
        vorn::XBGameManager::sharedGameManager()->loadUser();
        game->runner().audio().clearCalls();
        ASSERT_TRUE(app::startLevel("0"));
        ASSERT_TRUE(app::startLevel("1"));
        std::vector<engine::AudioCall> music = game->runner().audio().callsTo("playBackgroundMusic");
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music[0].path, "bg1_out.mp3");
        EXPECT_FLOAT_EQ(engine::AudioEngine::shared().getBackgroundMusicVolume(), test.heardVolume);
        vorn::XBGameManager::sharedGameManager()->muteBackgroundMusic(false);
    }
}

} // namespace
