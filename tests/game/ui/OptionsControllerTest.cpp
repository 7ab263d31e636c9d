/*
 * Drives the options window by taps at fixed screen points and checks the manager's state, the
 * audio volumes, the frames shown and the saved settings. A press on a setting changes the manager
 * at once, while the settings file is written by the back button, and only when a callback is set.
 * Tests that expect a save therefore set a callback before pressing back. The fixture supplies a
 * running field, and each test opens the window itself, after preparing the state it should show.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/store/UserDefaults.h"
#include "fixtures/ui/UiTest.h"
#include "game/ui/XBOptionsController.h"
#include "vorn/widgets/XBButton.h"

using namespace vorn;

namespace {

// The "game options" window of options.xml at (40, 20) in a running field,
// with its controller attached as the options scene attaches it: "sound" at
// (60, 120) and "controls" at (140, 120), 40 x 40, "back" at (60, 40) and
// "ghosts" at (140, 40), "music volume" at (190, 120) and "fx volume" at
// (190, 40).
class OptionsControllerTest : public ui_test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile("options.xml");
        field = XBGameField::create();
        run(field.get());
    }
    void TearDown() override {
        // The field is released before the base fixture it runs in is taken down.
        field.reset();
        UiTest::TearDown();
    }
    // The controller picks up the manager's state as it is attached, so a test that wants a
    // certain state on opening sets it before this call.
    XBOptionsController* openWindow() {
        window = field->createPrefabByName("game options", 40, 20);
        return static_cast<XBOptionsController*>(window->createScript2(XBOptionsController::create()));
    }
    // The id has to exist in the open window, because the lookup is not checked for null here.
    int frameOf(const char* id) const { return shownFrame(window->findSubObject(id)->getMDisplay()); }
    // The taps hit the middle of each button. Sound has its corner at (60, 120) and is 40 wide and
    // high, so its middle is (80, 140); the window's own offset is already in those numbers.
    void pressSound() { tap(80, 140); }
    void pressControls() { tap(160, 140); }
    void pressBack() { tap(100, 60); }
    void pressGhosts() { tap(160, 60); }
    void pressMusicVolume() { tap(210, 140); }
    void pressFxVolume() { tap(210, 60); }
    // Before the first save there is no file and the result is empty, which lets a test look for a
    // key that must not be there yet.
    std::string settingsFile() const {
        engine::UserDefaults::shared().finishSaves(); // the game saves in the background
        std::ifstream in(folder.file("settings") + "/settings.xml");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    XBGameManager* manager = XBGameManager::sharedGameManager();
    engine::Ptr<XBGameField> field;
    XBGameObject* window = nullptr;
};

// The music is already muted when the window opens, so the 0.6 that returns after the second press
// must be the volume from before that earlier mute, not the silence found at the first press.
TEST_F(OptionsControllerTest, OneSoundPressMutesBothTheSecondRestoresTheEarlierMusicVolume) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    audio.setBackgroundMusicVolume(0.6f);
    manager->muteBackgroundMusic(true); // the pause window's music icon
    openWindow();
    // Music muted alone still shows frame 0; the button turns to frame 1 when the effects are
    // muted as well.
    EXPECT_EQ(frameOf("sound"), 0);

    pressSound();
    EXPECT_TRUE(manager->getFxMuted());
    EXPECT_TRUE(manager->getBgMuted());
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0);
    EXPECT_EQ(frameOf("sound"), 1);

    pressSound();
    EXPECT_FALSE(manager->getFxMuted());
    EXPECT_FALSE(manager->getBgMuted());
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.6f);
    EXPECT_EQ(frameOf("sound"), 0);
}

// Values 2 and 1 share frame 1, and 0 has frame 0. The first press therefore changes the stored
// value without changing the picture, and only the second one shows.
TEST_F(OptionsControllerTest, ControlsGoFromStoredTwoToOneToZero) {
    manager->touchControls = 2;
    openWindow();
    EXPECT_EQ(frameOf("controls"), 1);
    // The controller shows the state: a press does not flip the frame itself.
    EXPECT_FALSE(dynamic_cast<XBButton*>(window->findSubObject("controls"))->getMovicAnim());
    pressControls();
    EXPECT_EQ(manager->touchControls, 1);
    EXPECT_EQ(frameOf("controls"), 1);
    pressControls();
    EXPECT_EQ(manager->touchControls, 0);
    EXPECT_EQ(frameOf("controls"), 0);
}

TEST_F(OptionsControllerTest, GhostsAreShownUntilPressedAndTheChoiceIsSavedOnBack) {
    XBOptionsController* options = openWindow();
    // Back saves nothing without a callback, so an empty one is enough here. As it does not close
    // the window, the ghosts button can be pressed again after back.
    options->setCallback([](XBOptionsController*) {});
    EXPECT_TRUE(manager->ghostsShown);
    // The frame runs against the flag: 0 while ghosts are shown, 1 while they are hidden.
    EXPECT_EQ(frameOf("ghosts"), 0);
    pressGhosts();
    EXPECT_FALSE(manager->ghostsShown);
    EXPECT_EQ(frameOf("ghosts"), 1);
    pressBack();
    EXPECT_NE(settingsFile().find("<bool key=\"ghosts_shown\">false</bool>"), std::string::npos);
    pressGhosts();
    EXPECT_TRUE(manager->ghostsShown);
    EXPECT_EQ(frameOf("ghosts"), 0);
}

// Each press steps its channel up, round from full to silent: the player
// hears it at once, the frame shows the step, and back saves both.
TEST_F(OptionsControllerTest, VolumeButtonsStepRoundAndAreSavedOnBack) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    // Both channels start at full, so the window has to open with the highest frame on both
    // buttons.
    manager->setBackgroundMusicVolume(XBGameManager::kMusicVolume);
    manager->setEffectsVolume(XBGameManager::kEffectsVolume);
    XBOptionsController* options = openWindow();
    options->setCallback([](XBOptionsController*) {});
    EXPECT_EQ(frameOf("music volume"), XBGameManager::kVolumeSteps);
    EXPECT_EQ(frameOf("fx volume"), XBGameManager::kVolumeSteps);
    // The first press wraps from full to 0, the next four climb to 4, and the sixth wraps again.
    // The music is left at step 0 for the checks below.
    for (int step : {0, 1, 2, 3, 4, 0}) {
        SCOPED_TRACE(step);
        pressMusicVolume();
        EXPECT_EQ(manager->getMusicVolumeStep(), step);
        EXPECT_EQ(frameOf("music volume"), step);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(),
                        XBGameManager::kMusicVolume * XBGameManager::volumeFactor(step));
    }
    // From full, the first press goes to 0 and the second to 1.
    pressFxVolume();
    pressFxVolume();
    EXPECT_EQ(manager->getFxVolumeStep(), 1);
    EXPECT_EQ(frameOf("fx volume"), 1);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.125f);
    EXPECT_EQ(manager->getMusicVolumeStep(), 0) << "each button its own channel";
    pressBack();
    std::string saved = settingsFile();
    // The file keeps the step number and not the resulting volume.
    EXPECT_NE(saved.find("<integer key=\"music_volume\">0</integer>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<integer key=\"fx_volume\">1</integer>"), std::string::npos) << saved;
}

// The press on controls gives back something to save, so the absent file is due to the missing
// callback and not to unchanged settings.
TEST_F(OptionsControllerTest, BackWithoutACallbackNeitherClosesNorSaves) {
    openWindow();
    pressControls();
    pressBack();
    EXPECT_FALSE(std::filesystem::exists(folder.file("settings") + "/settings.xml"));
}

// The order matters to the owner: while its callback runs, the file does not hold the new value
// yet, and once the press has returned it does.
TEST_F(OptionsControllerTest, BackCallsTheOwnerOnceThenSaves) {
    XBOptionsController* options = openWindow();
    int calls = 0;
    options->setCallback([&calls, this](XBOptionsController*) {
        ++calls;
        // The save comes after the call-back.
        EXPECT_EQ(settingsFile().find("touch_controls"), std::string::npos);
    });
    pressControls();
    pressBack();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(settingsFile().find("<integer key=\"touch_controls\">1</integer>"), std::string::npos);
}

TEST_F(OptionsControllerTest, WindowWithoutItsButtonsIsOneLineEachAndStillStarts) {
    // The controller is attached to the back button itself instead of the window. That object has
    // no buttons below it, so each lookup misses, is logged once and leaves a null pointer, and
    // attaching still succeeds.
    XBGameObject* bare = field->createPrefabByName("game options", 0, 0)->findSubObject("back");
    ASSERT_NE(bare, nullptr);
    XBOptionsController* options =
        static_cast<XBOptionsController*>(bare->createScript2(XBOptionsController::create()));
    EXPECT_EQ(options->getSoundButton(), nullptr);
    EXPECT_EQ(log.count("XBOptionsController: the window has no button sound"), 1u);
    EXPECT_EQ(log.count("XBOptionsController: the window has no button back"), 1u);
}

} // namespace
