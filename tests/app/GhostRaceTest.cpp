// Racing your best: the tutorial won by its replay, by a copy 30 frames faster and by one 60 frames
// slower, in one save folder. The best time follows the fastest run, its path is the ghost, and the
// ghost of the third run is drawn where the fastest run's hero was, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "app/RunningScene.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/store/UserDefaults.h"
#include "fixtures/pictures/PictureWriter.h"
#include "game/ui/XBGameUIController.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBGhostRace.h"
#include "game/world/XBNavigation.h"
#include "scenes/MenuTest.h"
#include "support/EngineTest.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/objects/XBGameObject.h"

namespace fs = std::filesystem;

namespace {

// The replays lie beside the resource root, under its parent folder, not inside it.
const fs::path kTutorial = fs::path(WUMPO_DATA).parent_path() / "content" / "replays" / "Tutorial.replay";

// Moves each input of the recorded run later by the same number of frames, which keeps the gaps
// between them: with 30, an event at frame 100 comes at 130. With 0 the replay is unchanged.
app::Replay tutorialLater(unsigned long frames) {
    std::ifstream in(kTutorial);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<app::Replay> replay = app::parseReplay(text.str(), error);
    EXPECT_TRUE(replay) << error;
    for (app::ReplayEvent& event : replay->events)
        event.frame += frames;
    return *replay;
}

// What one run came to. The defaults stand when no interface is found at the end, so such a run
// counts as not complete.
struct RaceRun {
    bool complete = false;
    int time = 0;           // hundredths
    bool newBest = false;
    bool ghostRan = false;
    // Where the ghost was drawn each frame it showed a sample, in scene units.
    std::vector<std::pair<float, float>> ghostDrawn;
};

// The tutorial played headless by `replay` into `saveFolder`.
RaceRun race(const app::Replay& replay, const std::string& saveFolder) {
    // The time step and the seed come from the replay, since its inputs are tied to frame numbers
    // and fit only a game that advances as the recorded one did. The game ends with this call, and
    // the save folder is what the test hands from one run to the next.
    app::HeadlessGame game(engine::kPhoneProfile, replay.dt, saveFolder, std::to_string(replay.seed));
    game.startLevel(0);
    // The callback is empty, so the player's call to it changes nothing in the game.
    app::ReplayPlayer player(replay, [] {});
    RaceRun run;
    while (!player.isOver()) {
        // The inputs go in before the frame they belong to is stepped, and the ghost is read after
        // it, where that frame left it.
        player.beforeFrame();
        game.runner().step(1);
        vorn::XBGameWorld* world = app::runningWorld();
        vorn::XBGhostRace* ghostRace = world ? world->getGhostRace() : nullptr;
        vorn::XBGhost* ghost = ghostRace ? ghostRace->getGhost() : nullptr;
        if (!ghost) continue;
        run.ghostRan = true;
        vorn::XBMovicDisplay* display = ghost->getDisplay();
        // Skips the frames past the path's end or with the ghost hidden. With 200 samples, a step
        // count of 200 is still recorded and 201 is not, so the list can match the samples one to
        // one.
        if (ghost->getStepsTaken() > ghost->getPath().samples.size() || !display->isVisible()) continue;
        // The display stands in scaled units and the samples in unscaled ones: at a scale of 2, a
        // ghost drawn at 300 is recorded as 150.
        float scale = world->getWorldScale();
        run.ghostDrawn.emplace_back(display->getPosition().x / scale, display->getPosition().y / scale);
    }
    vorn::XBGameWorld* world = app::runningWorld();
    vorn::XBGameUIController* ui = vorn::XBGameUIController::of(world);
    if (ui) {
        run.complete = std::string(ui->outcome()) == "complete";
        run.time = ui->getShownTime();
        run.newBest = ui->getNewBest();
    }
    // The callers read the save folder as soon as this returns, so the pending writes must be
    // finished by then.
    engine::UserDefaults::shared().finishSaves(); // the game saves in the background
    return run;
}

// Gives nothing both for a missing file and for bytes that do not decode as a ghost of
// Tutorial.xml, so a result means a usable ghost.
std::optional<vorn::XBGhostPath> storedGhost(const fs::path& folder) {
    std::ifstream in(folder / "pack0_level0.ghost", std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string why;
    return vorn::XBGhostPath::decode(bytes.str(), "Tutorial.xml", why);
}

// Each test starts with no loaded game and the shipped data as resource root. The teardown takes
// the navigation and the loaded game away before the base class cleans up.
class GhostRaceTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        menus::forgetLoadedGame();
        engine::FileUtils::shared().setResourceRoot(WUMPO_DATA);
    }
    void TearDown() override {
        vorn::XBNavigation::install(nullptr);
        menus::forgetLoadedGame();
        EngineTest::TearDown();
    }
};

TEST_F(GhostRaceTest, TheBestTimeAndTheGhostFollowTheFastestRun) {
    pictures::TempFolder folder("ghost_race");
    const std::string save = folder.path().string();

    // The first run is already 30 frames late, which leaves room for a faster one: 0 is 30 frames
    // ahead of it, and 90 is 60 behind.
    RaceRun first = race(tutorialLater(30), save);
    ASSERT_TRUE(first.complete);
    EXPECT_TRUE(first.newBest);
    EXPECT_FALSE(first.ghostRan); // nothing to race yet
    auto firstGhost = storedGhost(folder.path());
    ASSERT_TRUE(firstGhost);
    EXPECT_EQ(firstGhost->timeHundredths, first.time);

    RaceRun faster = race(tutorialLater(0), save);
    ASSERT_TRUE(faster.complete);
    EXPECT_TRUE(faster.newBest);
    EXPECT_TRUE(faster.ghostRan);
    // The hero bounces by himself, so input 30 frames earlier wins sooner, if not by all 30 frames.
    EXPECT_LT(faster.time, first.time);
    // Taken before the third run, so that an unchanged time afterwards shows the slower run did
    // not write the file again.
    fs::file_time_type written = fs::last_write_time(folder.path() / "pack0_level0.ghost");
    auto best = storedGhost(folder.path());
    ASSERT_TRUE(best);
    EXPECT_EQ(best->timeHundredths, faster.time);

    RaceRun slower = race(tutorialLater(90), save);
    ASSERT_TRUE(slower.complete);
    EXPECT_GT(slower.time, faster.time);
    EXPECT_FALSE(slower.newBest);
    EXPECT_EQ(fs::last_write_time(folder.path() / "pack0_level0.ghost"), written);
    EXPECT_EQ(storedGhost(folder.path())->timeHundredths, faster.time);

    // The third run's ghost is the fastest run, drawn where its hero was.
    ASSERT_EQ(slower.ghostDrawn.size(), best->samples.size());
    for (std::size_t i = 0; i < best->samples.size(); ++i) {
        // The drawn position went through the world's scale and back, so a small rounding
        // difference is allowed. The assert stops at the first frame that differs.
        ASSERT_NEAR(slower.ghostDrawn[i].first, best->samples[i].x, 1e-3) << "frame " << i;
        ASSERT_NEAR(slower.ghostDrawn[i].second, best->samples[i].y, 1e-3) << "frame " << i;
    }

    // A store of its own reads the folder afresh, so the check does not rest on values the shared
    // one holds in memory.
    engine::UserDefaults store;
    store.setStorageFolder(save);
    std::string times = store.getStringForKey("pack0_best_times");
    // The times are joined by '|' with this level's first: "1234|0" gives "1234". Without a '|',
    // the whole text is taken.
    EXPECT_EQ(times.substr(0, times.find('|')), std::to_string(faster.time));
}

TEST_F(GhostRaceTest, AGhostFileThatCannotBeReadIsIgnoredOnceAndReplacedAtTheNextBest) {
    pictures::TempFolder source("ghost_source");
    // A real win supplies the bytes from which the first two damaged files are made.
    ASSERT_TRUE(race(tutorialLater(0), source.path().string()).complete);
    std::string good;
    {
        std::ifstream in(source.path() / "pack0_level0.ghost", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        good = bytes.str();
    }
    std::string why;
    vorn::XBGhostPath otherLevel = *vorn::XBGhostPath::decode(good, "Tutorial.xml", why);
    // Only the level's name changes, so the file is well formed and is refused for its level
    // alone.
    otherLevel.levelFile = "Forest 1.xml";
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"cut short", good.substr(0, good.size() / 2), "truncated or damaged"},
        {"of another level", otherLevel.encode(), "not in this level"},
        {"not a ghost", "<settings/>", "not a ghost file"},
        {"empty", "", "not a ghost file"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new folder for each case means no best time is left from the case before, so each win
        // is a new best and writes its ghost.
        pictures::TempFolder folder("ghost_damaged");
        pictures::writeFile(folder.file("pack0_level0.ghost"), test.bytes);
        // Opened before the run and anew for each case, so the count below covers this run's
        // messages alone.
        engine::LogCapture log;
        RaceRun run = race(tutorialLater(0), folder.path().string());
        EXPECT_TRUE(run.complete);
        EXPECT_FALSE(run.ghostRan);
        EXPECT_EQ(log.count("ghost pack0_level0.ghost ignored"), 1u);
        EXPECT_TRUE(log.contains(test.logged));
        // The file existed before the run, so its presence would prove nothing; it has to decode,
        // which the bytes put there do not.
        EXPECT_TRUE(storedGhost(folder.path())) << "the new best replaces it";
    }
}

} // namespace
