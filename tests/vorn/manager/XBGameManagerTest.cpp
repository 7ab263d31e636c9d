/*
 * Checks how the game manager keeps levels, ratings, best times, settings and volumes, both in
 * memory and across a simulated process restart. Each fixture test works on its own temporary
 * store folder and a recording audio engine, which set-up plugs into process-wide singletons. The
 * usual path is to build a pack, call loadUser to fill it from the store, change something, Flush,
 * and then restart to see what a fresh manager reads. The pack has to exist before loadUser,
 * because the stored lists are spread over its levels by position.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/FileUtils.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/store/UserDefaults.h"
#include "support/EngineTest.h"
#include "vorn/manager/XBGameManager.h"

namespace fs = std::filesystem;
using engine::AudioCall;
using engine::LogCapture;
using engine::UserDefaults;
using vorn::XBGameManager;
using vorn::XBLevel;
using vorn::XBLevelPack;

namespace {

// Gives each test a private store folder and a fresh manager. The store, the file search paths and
// the audio engine are shared by the whole process, so without this set-up one test's settings
// would leak into the next.
class XBGameManagerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp replaces the six X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/wumpo-manager-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        UserDefaults::shared().setStorageFolder(folder.string());
        auto recording = std::make_unique<engine::RecordingAudioEngine>();
        // The raw pointer is taken before ownership moves to the engine slot; after the move the
        // unique_ptr is empty.
        audio = recording.get();
        engine::AudioEngine::install(std::move(recording));
        engine::FileUtils::shared().setSearchPaths({std::string(WUMPO_FIXTURES) + "/audio"});
        manager = std::make_unique<XBGameManager>();
    }
    void TearDown() override {
        // The manager goes first, while the recording engine and the search paths it worked with
        // are still in place.
        manager.reset();
        engine::AudioEngine::install(nullptr);
        engine::FileUtils::shared().reset();
        // With an error_code, remove_all reports a failed clean-up here instead of throwing out of
        // the tear-down.
        std::error_code error;
        fs::remove_all(folder, error);
        EngineTest::TearDown();
    }

    // Builds one pack of `levels` levels the way start-up does.
    XBLevelPack* makePack(int levels) {
        engine::Vector<XBLevel> list;
        for (int i = 0; i < levels; ++i)
            list.pushBack(XBLevel::nodeScene(("Forest " + std::to_string(i) + ".xml").c_str(), 0, -1));
        // The first pack a manager creates gets number 0, which is why the stored keys in these
        // tests begin with "pack0".
        return manager->createPackWithLevels(list);
    }

    // A new process: a fresh manager with the same levels reading the store file again.
    XBLevelPack* restart(int levels) {
        // The new manager is built before the assignment destroys the old one. Afterwards only the
        // returned pack should be used, since the earlier one came from the replaced manager.
        manager = std::make_unique<XBGameManager>();
        drain();
        // Setting the folder again makes the shared store read its file anew, so a test has to
        // flush its values before it calls restart.
        UserDefaults::shared().setStorageFolder(folder.string());
        XBLevelPack* pack = makePack(levels);
        // Loading comes after makePack: ratings, scores and the current level are put into levels
        // that must already be there.
        manager->loadUser();
        return pack;
    }

    // Collects the ratings in level order, where -1 means that a level has no rating yet.
    std::vector<int> ratings(const XBLevelPack* pack) {
        std::vector<int> values;
        for (const XBLevel* level : pack->getLevels())
            values.push_back(level->getRating());
        return values;
    }

    fs::path folder;
    // Borrowed: the installed engine owns the object, and the pointer is good only until TearDown
    // installs nullptr.
    engine::RecordingAudioEngine* audio = nullptr;
    std::unique_ptr<XBGameManager> manager;
};

TEST_F(XBGameManagerTest, FirstStartHasOnlyLevelZeroOpenAndSoundOn) {
    XBLevelPack* pack = makePack(5);
    // The capture starts after the pack is built, so the check for an empty log further down
    // covers loadUser and the getters.
    LogCapture logged;
    manager->loadUser();
    EXPECT_EQ(manager->getPack(), pack);
    ASSERT_NE(pack->getCurrentLevel(), nullptr);
    EXPECT_EQ(pack->getCurrentLevel()->index, 0);
    EXPECT_EQ(pack->getFinishedLevel(), -1);
    // An absent list reads as one empty piece. That piece gives level 0 the rating 0, and the
    // other four levels get no piece and keep -1.
    EXPECT_EQ(ratings(pack), (std::vector<int>{0, -1, -1, -1, -1}));
    for (const XBLevel* level : pack->getLevels())
        EXPECT_EQ(level->score, 0);
    EXPECT_EQ(manager->touchControls, 0);
    EXPECT_FALSE(manager->getFxMuted());
    EXPECT_FALSE(manager->getBgMuted());
    EXPECT_TRUE(manager->ghostsShown);
    EXPECT_TRUE(logged.lines().empty());
    EXPECT_TRUE(audio->calls().empty()); // restoring the flags does not touch the audio engine
}

TEST_F(XBGameManagerTest, LevelsKnowTheirPackAndPosition) {
    XBLevel* level = XBLevel::nodeScene("Forest 1.xml", 7, -1);
    EXPECT_EQ(level->fileName, "Forest 1.xml");
    EXPECT_EQ(level->value, 7);
    // A level that belongs to no pack has index -1 and a null pack; joining a pack fills in both.
    EXPECT_EQ(level->index, -1);
    EXPECT_EQ(level->getRating(), -1);
    EXPECT_EQ(level->pack, nullptr);
    XBLevelPack* pack = makePack(3);
    EXPECT_EQ(manager->getWorldLevels().size(), 1u);
    for (std::size_t i = 0; i < pack->count(); ++i) {
        EXPECT_EQ(pack->levelAtIndex(i)->pack, pack);
        EXPECT_EQ(pack->levelAtIndex(i)->index, static_cast<int>(i));
    }
    LogCapture logged;
    pack->setCurLevel(2);
    // Three levels make 0 to 2 the valid range. Index 3 is refused with a log line and the current
    // level stays at 2.
    pack->setCurLevel(3);
    EXPECT_EQ(pack->getCurrentLevel(), pack->levelAtIndex(2));
    EXPECT_EQ(logged.count("no level 3"), 1u);
}

TEST_F(XBGameManagerTest, FinishedLevelOnlyGrows) {
    XBLevelPack* pack = makePack(8);
    manager->loadUser();
    pack->completeLevel(pack->levelAtIndex(4));
    EXPECT_EQ(pack->getFinishedLevel(), 4); // levels 0 to 5 unlocked
    EXPECT_TRUE(pack->levelAtIndex(4)->finished);
    // The pack remembers the highest finished index, so finishing level 2 after level 4 leaves it
    // at 4. The level's own finished flag is set all the same.
    pack->completeLevel(pack->levelAtIndex(2));
    EXPECT_EQ(pack->getFinishedLevel(), 4);
    EXPECT_TRUE(pack->levelAtIndex(2)->finished);
    EXPECT_EQ(pack->levelAtIndex(4)->getRating(), -1); // completing leaves the rating alone
}

TEST_F(XBGameManagerTest, RatingKeepsTheBestCompletionAcrossARestart) {
    XBLevelPack* pack = makePack(3);
    manager->loadUser();
    XBLevel* level = pack->levelAtIndex(1);
    level->recordRating(3);
    // The lower rating comes second on purpose: a plain assignment would leave 1 here instead of
    // the best value 3.
    level->recordRating(1);
    EXPECT_EQ(level->getRating(), 3);
    manager->Flush();
    // Level 0 shows 0 because loadUser opened it before the flush. The stored list is thus 0, 3,
    // -1, and the empty piece after the final bar falls beyond the three levels.
    EXPECT_EQ(ratings(restart(3)), (std::vector<int>{0, 3, -1}));
}

TEST_F(XBGameManagerTest, FlushWritesTheListsWithAFinalBar) {
    XBLevelPack* pack = makePack(3);
    manager->loadUser();
    pack->levelAtIndex(0)->recordRating(2);
    pack->completeLevel(pack->levelAtIndex(0));
    manager->Flush();

    // A separate store object reads the file itself, so a value that sits only in the shared
    // store's memory would not pass.
    UserDefaults fromDisk; // what a new process finds in the file
    fromDisk.setStorageFolder(folder.string());
    EXPECT_EQ(fromDisk.getStringForKey("pack0_ratings"), "2|-1|-1|");
    EXPECT_EQ(fromDisk.getStringForKey("pack0_scores"), "0|0|0|");
    // The fallback 99 differs from the expected 0, so a key that was not written fails the check
    // instead of passing by default. The bool checks below use true for the same reason.
    EXPECT_EQ(fromDisk.getIntegerForKey("pack0_finished_level", 99), 0);
    EXPECT_EQ(fromDisk.getIntegerForKey("pack0_current_level", 99), 0);
    EXPECT_EQ(fromDisk.getIntegerForKey("current_pack", 99), 0);
    EXPECT_EQ(fromDisk.getIntegerForKey("touch_controls", 99), 0);
    EXPECT_FALSE(fromDisk.getBoolForKey("music_muted", true));
    EXPECT_FALSE(fromDisk.getBoolForKey("fx_muted", true));

    XBLevelPack* again = restart(3);
    EXPECT_EQ(ratings(again), (std::vector<int>{2, -1, -1}));
    for (const XBLevel* level : again->getLevels())
        EXPECT_EQ(level->score, 0);
}

TEST_F(XBGameManagerTest, EverySettingSurvivesARestart) {
    XBLevelPack* pack = makePack(4);
    manager->loadUser();
    // Each value set from here on differs from what a first start gives, so a setting that is not
    // stored shows up after the restart. The two volume steps also differ from each other, which
    // would reveal swapped keys.
    pack->levelAtIndex(3)->score = 1234;
    pack->setCurLevel(2);
    pack->completeLevel(pack->levelAtIndex(1));
    manager->touchControls = 1;
    manager->muteFx(true);
    manager->muteBackgroundMusic(true);
    manager->ghostsShown = false;
    manager->setMusicVolumeStep(1);
    manager->setFxVolumeStep(3);
    manager->Flush();

    XBLevelPack* again = restart(4);
    EXPECT_FALSE(manager->ghostsShown);
    EXPECT_EQ(manager->getMusicVolumeStep(), 1);
    EXPECT_EQ(manager->getFxVolumeStep(), 3);
    EXPECT_EQ(again->getCurrentLevel(), again->levelAtIndex(2));
    EXPECT_EQ(again->getFinishedLevel(), 1);
    EXPECT_EQ(again->levelAtIndex(3)->score, 1234);
    EXPECT_EQ(manager->touchControls, 1);
    EXPECT_TRUE(manager->getFxMuted());
    EXPECT_TRUE(manager->getBgMuted());
}

TEST_F(XBGameManagerTest, StoredListsAreReadPieceByPiece) {
    struct Case {
        const char* stored;
        std::vector<int> ratings;
    };
    // Pieces go to levels by position. "3|" splits into "3" and an empty piece, so level 0 gets 3,
    // level 1 gets 0 and level 2, with no piece, keeps -1. In "|4|" the first piece is "|4", which
    // reads as 0, and the empty one after it gives level 1 its 0.
    const std::vector<Case> cases = {
        {"", {0, -1, -1}},   // first start: one empty piece
        {"3|1|", {3, 1, 0}}, // the final bar's empty piece reaches level 2
        {"3|", {3, 0, -1}},
        {"5|x|7abc|", {5, 0, 7}},  // malformed pieces give their integer prefix or 0
        {"|4|", {0, 0, -1}},       // a leading bar does not split
        {"1|2|3|4|5|", {1, 2, 3}}, // pieces beyond the pack are dropped
        {" 6|-2|+4|", {6, -2, 4}}, // leading blanks and signs read as decimal integers do
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored);
        UserDefaults::shared().setStringForKey("pack0_ratings", test.stored);
        // restart reads the file again, so the edited list has to be on disk by then.
        UserDefaults::shared().flush();
        EXPECT_EQ(ratings(restart(3)), test.ratings);
    }
}

TEST_F(XBGameManagerTest, BestTimeFollowsTheFastestCompletionAcrossARestart) {
    XBLevelPack* pack = makePack(3);
    manager->loadUser();
    XBLevel* level = pack->levelAtIndex(1);
    EXPECT_EQ(level->getBestTime(), -1);
    // The first time counts as a best although -1 is the smaller number: -1 stands for no time and
    // takes no part in the comparison.
    EXPECT_TRUE(level->recordTime(2340));
    EXPECT_FALSE(level->recordTime(2500)); // slower
    EXPECT_FALSE(level->recordTime(2340)); // a tie is no new best
    EXPECT_TRUE(level->recordTime(2100));
    // Zero has to be refused explicitly, since as a number it would beat every real time and could
    // not be beaten again.
    EXPECT_FALSE(level->recordTime(0)); // no time at all
    EXPECT_FALSE(level->recordTime(XBLevel::kMaxBestTime + 1));
    manager->Flush();

    UserDefaults fromDisk;
    fromDisk.setStorageFolder(folder.string());
    // Levels without a time are written as -1, which keeps the 2100 at position 1 when the list is
    // read back.
    EXPECT_EQ(fromDisk.getStringForKey("pack0_best_times"), "-1|2100|-1|");
    XBLevelPack* again = restart(3);
    EXPECT_EQ(again->levelAtIndex(0)->getBestTime(), -1);
    EXPECT_EQ(again->levelAtIndex(1)->getBestTime(), 2100);
}

// Times are counted in hundredths of a second: 2340 is 23 seconds and 40 hundredths, and 6000 is a
// minute. Minutes do not roll over into hours, so the limit of 8640000, a full day, reads as 1440
// minutes. The function is static and needs no fixture.
TEST(XBLevelTest, TimesReadAsMinutesSecondsAndHundredths) {
    EXPECT_EQ(XBLevel::timeText(2340), "0:23.40");
    EXPECT_EQ(XBLevel::timeText(5), "0:00.05");
    EXPECT_EQ(XBLevel::timeText(6000), "1:00.00");
    EXPECT_EQ(XBLevel::timeText(61 * 6000 + 5999), "61:59.99");
    EXPECT_EQ(XBLevel::timeText(XBLevel::kMaxBestTime), "1440:00.00");
}

TEST_F(XBGameManagerTest, StoredBestTimesOutOfRangeAreNoBestYet) {
    struct Case {
        const char* stored; // nullptr: a store of a version that kept no best times
        std::vector<int> times;
        bool logged;
    };
    // Best times run from 1 to 8640000. A stored -1, an absent key or an empty piece means no best
    // time and is not logged. 0, -5 and 8640001 are out of range and logged, while the 12 in the
    // same list is still accepted. 99999999999 does not fit a 32-bit int and must not wrap into a
    // plausible time.
    const std::vector<Case> cases = {
        {nullptr, {-1, -1, -1}, false},
        {"", {-1, -1, -1}, false},
        {"2340|-1|", {2340, -1, -1}, false},
        {"0|-5|x|", {-1, -1, -1}, true},
        {"8640001|99999999999|12|", {-1, -1, 12}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored ? test.stored : "(absent)");
        // Deleting the file and setting the folder again empties the store. Otherwise the best
        // times of the previous case would still be there when a case leaves the key out.
        fs::remove(folder / "settings.xml");
        UserDefaults::shared().setStorageFolder(folder.string());
        // A rating is stored in each case, so the absent case is a store with progress in it and
        // not merely an empty one.
        UserDefaults::shared().setStringForKey("pack0_ratings", "1|");
        if (test.stored) UserDefaults::shared().setStringForKey("pack0_best_times", test.stored);
        UserDefaults::shared().flush();
        LogCapture log;
        XBLevelPack* pack = restart(3);
        std::vector<int> times;
        for (const XBLevel* level : pack->getLevels())
            times.push_back(level->getBestTime());
        EXPECT_EQ(times, test.times);
        EXPECT_EQ(log.contains("pack0_best_times out of range"), test.logged);
    }
}

TEST_F(XBGameManagerTest, StoredIndicesOutsideThePackAreClamped) {
    struct Case {
        int currentPack;
        int currentLevel;
        int expectedLevel;
        std::size_t logLines;
    };
    // With one pack of three levels, the pack clamps to 0 and the level to 0..2, with one log line
    // for each value changed. For {3, 9} pack 3 becomes 0 and level 9 becomes 2, which makes two
    // lines; {0, 3} changes only the level.
    const std::vector<Case> cases = {
        {0, 2, 2, 0},
        {3, 9, 2, 2},
        {-1, -4, 0, 2},
        {0, 3, 2, 1},
    };
    for (const Case& test : cases) {
        // Packs both inputs into one number for the failure message: pack 3 with level 9 shows as
        // 309.
        SCOPED_TRACE(test.currentPack * 100 + test.currentLevel);
        UserDefaults::shared().setIntegerForKey("current_pack", test.currentPack);
        UserDefaults::shared().setIntegerForKey("pack0_current_level", test.currentLevel);
        UserDefaults::shared().flush();
        LogCapture logged;
        XBLevelPack* pack = restart(3);
        EXPECT_EQ(manager->getPack(), pack);
        EXPECT_EQ(pack->getCurrentLevel(), pack->levelAtIndex(static_cast<std::size_t>(test.expectedLevel)));
        EXPECT_EQ(logged.count("XBGameManager: stored"), test.logLines);
    }
}

TEST_F(XBGameManagerTest, PackKeysHaveNoLengthLimit) {
    EXPECT_EQ(XBGameManager::createPackString(0, "_ratings"), "pack0_ratings");
    EXPECT_EQ(XBGameManager::createPackString(12, "_current_level"), "pack12_current_level");
    // A suffix of 200 characters would be cut if the key were built in a small fixed buffer.
    std::string longSuffix(200, 'k');
    EXPECT_EQ(XBGameManager::createPackString(3, longSuffix.c_str()), "pack3" + longSuffix);
}

TEST_F(XBGameManagerTest, SoundNamesGetTheMp3Extension) {
    // An id other than 0 means the effect was found and started; the search path from SetUp leads
    // to the audio fixtures.
    unsigned id = manager->playEffect("button");
    EXPECT_NE(id, 0u);
    manager->stopEffect(id);
    manager->preloadEffect("button");
    manager->unloadEffect("button");
    manager->playBackgroundMusic("button");
    std::string longName(120, 'n');
    LogCapture logged;
    EXPECT_EQ(manager->playEffect(longName.c_str()), 0u); // no such file, but the name arrives whole
    EXPECT_EQ(logged.lines().size(), 1u);
    // Comparing the whole list checks the order of the calls and that no extra ones were made. The
    // failed effect is recorded too, with all 120 characters and the extension. For stopEffect the
    // number is the id that was returned above.
    EXPECT_EQ(audio->calls(), (std::vector<AudioCall>{{"playEffect", "button.mp3", 0.0f},
                                                      {"stopEffect", "", static_cast<float>(id)},
                                                      {"preloadEffect", "button.mp3", 0.0f},
                                                      {"unloadEffect", "button.mp3", 0.0f},
                                                      {"playBackgroundMusic", "button.mp3", 1.0f},
                                                      {"playEffect", longName + ".mp3", 0.0f}}));
}

TEST_F(XBGameManagerTest, UnmutingRestoresTheVolumeHeardBeforeMuting) {
    struct Case {
        const char* name;
        int mutes;
    };
    // Muting twice is the harder case: the second call finds the engine at 0 and must not remember
    // that as the volume to restore.
    for (const Case& test : {Case{"once", 1}, Case{"twice", 2}}) {
        SCOPED_TRACE(test.name);
        // The volume is set on the engine directly, past the manager, so muting has to take the
        // value to remember from the engine.
        audio->setEffectsVolume(0.6f);
        for (int i = 0; i < test.mutes; ++i)
            manager->muteFx(true);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
        EXPECT_TRUE(manager->getFxMuted());
        manager->muteFx(false);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.6f);
        EXPECT_FALSE(manager->getFxMuted());

        audio->setBackgroundMusicVolume(0.4f);
        for (int i = 0; i < test.mutes; ++i)
            manager->muteBackgroundMusic(true);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
        manager->muteBackgroundMusic(false);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.4f);
    }
}

TEST_F(XBGameManagerTest, MutedStartUnmutesToTheRememberedVolume) {
    UserDefaults::shared().setBoolForKey("music_muted", true);
    UserDefaults::shared().flush();
    restart(2);
    EXPECT_TRUE(manager->getBgMuted());
    // A volume of 0.5 makes two things visible: the next mute really silences the engine, and it
    // does not replace the remembered 1.0 with 0.5.
    audio->setBackgroundMusicVolume(0.5f);
    manager->muteBackgroundMusic(true); // already muted: keeps the 1.0 it starts with
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    manager->muteBackgroundMusic(false);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
}

// Muted by the player, or restored muted from the store: a volume set meanwhile is not heard, and
// it is the one unmuting gives back (the music comes back at the game's volume, not louder).
TEST_F(XBGameManagerTest, MusicVolumeSetWhileMutedIsTheOneUnmutingRestores) {
    manager->setBackgroundMusicVolume(0.8f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.8f);
    manager->muteBackgroundMusic(true);
    manager->setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    manager->muteBackgroundMusic(false);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);

    UserDefaults::shared().setBoolForKey("music_muted", true);
    UserDefaults::shared().flush();
    restart(2);
    // Loading only restores the flag and leaves the engine alone, so the music is silenced by this
    // call.
    manager->muteBackgroundMusic(true); // as the menu applies the stored mute
    manager->setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    manager->muteBackgroundMusic(false);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
}

// Each step down halves what the game asked for (6 dB); the channels are apart.
TEST_F(XBGameManagerTest, VolumeStepsScaleTheVolumesTheGameSets) {
    struct Case {
        int step;
        float factor;
    };
    // The game's volumes are set once, before the loop. Each step is applied to them and not to
    // the last scaled result; otherwise going from step 3 to step 2 would give 0.5 * 0.25 instead
    // of 0.25.
    manager->setBackgroundMusicVolume(XBGameManager::kMusicVolume);
    manager->setEffectsVolume(XBGameManager::kEffectsVolume);
    // Step 0 breaks the halving and is silent, where another halving would give 0.0625. -1 is
    // clamped to 0 and 7 to 4; going from silence back to full volume shows that the game's volume
    // was kept.
    for (Case test : {Case{4, 1.0f}, Case{3, 0.5f}, Case{2, 0.25f}, Case{1, 0.125f}, Case{0, 0.0f},
                      Case{-1, 0.0f}, Case{7, 1.0f}}) {
        SCOPED_TRACE(test.step);
        manager->setMusicVolumeStep(test.step);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), XBGameManager::kMusicVolume * test.factor);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f) << "the effects keep their own step";
        manager->setFxVolumeStep(test.step);
        // The factor alone is expected because the game's effects volume is 1.
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), test.factor);
        EXPECT_EQ(manager->getFxVolumeStep(), std::clamp(test.step, 0, XBGameManager::kVolumeSteps));
        // Puts the effects back to full, which the check after the next music step relies on.
        manager->setFxVolumeStep(XBGameManager::kVolumeSteps);
    }
}

// A step chosen while muted is not heard until unmuting, which plays it.
TEST_F(XBGameManagerTest, AStepChosenWhileMutedIsHeardOnUnmuting) {
    manager->setBackgroundMusicVolume(XBGameManager::kMusicVolume);
    manager->muteFx(true);
    manager->muteBackgroundMusic(true);
    manager->setFxVolumeStep(2);
    manager->setMusicVolumeStep(3);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    manager->muteFx(false);
    manager->muteBackgroundMusic(false);
    // Two steps below 4 halve the effects twice, to 0.25; one step down halves the music once.
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), XBGameManager::kMusicVolume * 0.5f);
}

// A store without the steps plays the mix as made; a step outside 0..4 (a store edited by hand or
// by another version) is clamped with a line; a value that is no number keeps the default.
TEST_F(XBGameManagerTest, StoredVolumeStepsAreClampedWithALogLine) {
    struct Case {
        const char* stored; // nullptr: no key (the first case, on an empty store)
        int step;
        std::size_t lines;
    };
    // The order matters: keys are only added in this loop, so the absent case works only in first
    // place. "loud" keeps step 4, unlike a malformed piece in a rating list, which reads as 0;
    // here a 0 would silence the game.
    for (Case test : {Case{nullptr, 4, 0}, Case{"2", 2, 0}, Case{"0", 0, 0}, Case{"-3", 0, 1}, Case{"9", 4, 1},
                      Case{"loud", 4, 1}}) {
        SCOPED_TRACE(test.stored ? test.stored : "(absent)");
        UserDefaults& store = UserDefaults::shared();
        for (const char* key : {"music_volume", "fx_volume"})
            if (test.stored) store.setStringForKey(key, test.stored);
        store.flush();
        LogCapture logged;
        restart(2);
        EXPECT_EQ(manager->getMusicVolumeStep(), test.step);
        EXPECT_EQ(manager->getFxVolumeStep(), test.step);
        // Both keys hold the same bad value and each logs its own line, hence twice the count of
        // the case.
        EXPECT_EQ(logged.lines().size(), 2 * test.lines) << ::testing::PrintToString(logged.lines());
    }
}

TEST_F(XBGameManagerTest, ButtonSoundHoldsOneReference) {
    EXPECT_EQ(manager->getButtonSound(), nullptr);
    engine::String* button = engine::String::create("button");
    // Counts are compared with this starting value, so the test does not depend on the references
    // that create leaves behind.
    unsigned before = button->retainCount();
    manager->setButtonSound(button);
    EXPECT_EQ(button->retainCount(), before + 1);
    // Setting the same string again must leave the count unchanged: the reference taken and the
    // one given up cancel out.
    manager->setButtonSound(button);
    EXPECT_EQ(button->retainCount(), before + 1);
    engine::String* other = engine::String::create("click");
    manager->setButtonSound(other);
    EXPECT_EQ(button->retainCount(), before);
    EXPECT_STREQ(manager->getButtonSound()->getCString(), "click");
}

TEST_F(XBGameManagerTest, SharedManagerIsOneInstance) {
    // This instance is separate from the fixture's manager. It has no pack because the tests here
    // build theirs on their own managers.
    XBGameManager* shared = XBGameManager::sharedGameManager();
    EXPECT_EQ(shared, XBGameManager::sharedGameManager());
    EXPECT_EQ(shared->getPack(), nullptr);
    EXPECT_FLOAT_EQ(shared->getTtfFontScale(), 1.0f);
    EXPECT_TRUE(shared->getWorldLevels().empty());
}

} // namespace
