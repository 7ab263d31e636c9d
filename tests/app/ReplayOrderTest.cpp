// A replay plays the same whatever the process ran before it: the game
// started again in one process, even for another profile, starts as the
// first start did. Forest 5 brings the first frog's tip window, which its
// replay closes with a tap on the window's button; a phone's start before a
// tablet's once left the phone's interface pictures in, the button came out
// half as large, the tap missed it and the level stayed paused.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameKeys.h"
#include "app/HeadlessGame.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "app/RunningScene.h"
#include "engine/assets/FileUtils.h"
#include "engine/platform/Device.h"
#include "fixtures/pictures/PictureWriter.h"
#include "game/ui/XBGameUIController.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBNavigation.h"
#include "scenes/MenuTest.h"
#include "support/EngineTest.h"
#include "vorn/objects/XBGameObject.h"

namespace fs = std::filesystem;

namespace {

const fs::path kReplays = fs::path(WUMPO_DATA).parent_path() / "content" / "replays";

// What a replay's run came to, and the hero's way there frame by frame.
struct Played {
    std::string outcome;
    int frames = -1;
    int blobsCollected = -1, totalBlobs = -1;
    std::vector<std::pair<float, float>> heroPath;
};

app::Replay replayNamed(const std::string& name) {
    std::string error;
    std::optional<app::Replay> replay =
        app::parseReplay(engine::FileUtils::readFile((kReplays / (name + ".replay")).string()), error);
    EXPECT_TRUE(replay) << name << ": " << error;
    return replay ? *replay : app::Replay();
}

// The replay played headless on `device` (nothing drawn), as `wumpo --replay --profile` plays it.
Played play(const std::string& name, const engine::DeviceProfile& device) {
    app::Replay replay = replayNamed(name);
    pictures::TempFolder save("replay_order");
    app::HeadlessGame game(device, replay.dt, save.path().string(), std::to_string(replay.seed));
    game.startLevel(std::stoul(replay.level));
    app::ReplayPlayer player(replay, [] { app::pressBack(); });
    Played played;
    while (!player.isOver()) {
        player.beforeFrame();
        game.runner().step(1);
        vorn::XBGameWorld* world = app::runningWorld();
        if (world && world->getWumpoObject())
            played.heroPath.emplace_back(world->getWumpoObject()->px(), world->getWumpoObject()->py());
    }
    vorn::XBGameWorld* world = app::runningWorld();
    if (vorn::XBGameUIController* ui = vorn::XBGameUIController::of(world)) played.outcome = ui->outcome();
    if (world) {
        played.frames = world->getFrame();
        played.blobsCollected = world->getBlobsCollected();
        played.totalBlobs = world->getTotalBlobs();
    }
    return played;
}

// The first frame where the two heroes stand apart, or the shorter path's length.
std::size_t firstFrameApart(const Played& one, const Played& other) {
    std::size_t frame = 0;
    while (frame < one.heroPath.size() && frame < other.heroPath.size() &&
           one.heroPath[frame] == other.heroPath[frame])
        ++frame;
    return frame;
}

// The process as a fresh one finds it, over the shipped data.
void startAfresh() {
    menus::forgetLoadedGame();
    engine::FileUtils::shared().setResourceRoot(WUMPO_DATA);
}

class ReplayOrderTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        startAfresh();
    }
    void TearDown() override {
        vorn::XBNavigation::install(nullptr);
        menus::forgetLoadedGame();
        EngineTest::TearDown();
    }
};

TEST_F(ReplayOrderTest, ALevelPlaysTheSameAfterAnotherProfilesRunInTheSameProcess) {
    ASSERT_EQ(play("Tutorial", engine::kPhoneProfile).outcome, "complete");
    Played after = play("Forest 5", engine::kTabletProfile);
    startAfresh();
    Played alone = play("Forest 5", engine::kTabletProfile);
    ASSERT_EQ(alone.outcome, "complete");
    EXPECT_EQ(alone.blobsCollected, alone.totalBlobs);

    EXPECT_EQ(after.outcome, alone.outcome);
    EXPECT_EQ(after.frames, alone.frames);
    EXPECT_EQ(after.blobsCollected, alone.blobsCollected);
    EXPECT_EQ(after.heroPath.size(), alone.heroPath.size());
    EXPECT_EQ(firstFrameApart(after, alone), alone.heroPath.size()) << "the heroes part there";
}

} // namespace
