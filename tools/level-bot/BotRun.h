#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/HeadlessGame.h"
#include "app/ReplayRecorder.h"

namespace bot {

// Held input: the left or the right tap zone, or neither.
enum class Steer { None, Left, Right };

// How far a run has come: freed blobs and collected keys first, then the
// distance to the next thing to reach (a key, an open cage, then the exit).
struct Progress {
    double score = 0;
    bool won = false;  // completed with every blob freed
    bool lost = false; // failed, or complete with blobs still caged
};

// One level played headless exactly as `wumpo --headless --level N|FILE`
// plays it (the same start-up, seed and frame time), its input recorded as a
// replay. A forked copy of the process carries the run on from the same frame.
class BotRun {
  public:
    BotRun(const std::string& level, unsigned seed, const std::string& saveFolder);
    ~BotRun();
    BotRun(const BotRun&) = delete;
    BotRun& operator=(const BotRun&) = delete;

    // Holds `steer` for `frames` frames; a window tip that opens on the way
    // is closed with its button.
    void play(Steer steer, unsigned frames);
    Progress progress() const;
    // Runs whose states round to the same key play on alike: the hero's
    // position and velocity, every body's position (frogs, bridges, arrows,
    // blobs) and the blobs and keys so far, each rounded.
    std::uint64_t stateKey() const;
    // Runs with the same key are in one stretch of the level: the hero's
    // position coarsely rounded, and the blobs and keys so far.
    std::uint64_t placeKey() const;
    unsigned long frames() const;
    // How often the held input changed so far.
    int inputChanges() const { return changes; }
    // Where the hero is, in scene units.
    float heroX() const;
    float heroY() const;
    float timeSpent() const;
    int blobsCollected() const;
    int totalBlobs() const;
    int stars() const;
    bool save(const std::string& path);

  private:
    void hold(Steer steer);
    bool pressTipButton();

    std::unique_ptr<app::HeadlessGame> game;
    std::unique_ptr<app::ReplayRecorder> recorder;
    Steer held = Steer::None;
    int changes = 0;
};

} // namespace bot
