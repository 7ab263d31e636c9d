#pragma once

#include <string>

#include "app/Replay.h"

namespace app {

// Records a run's input as the director delivers it (touch sets and
// readings, whatever backend queued them) and the back presses the program
// hands it, so that a window run and a headless run record alike.
class ReplayRecorder {
  public:
    // Starts observing the director; the header values come from the run.
    explicit ReplayRecorder(Replay header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // A back press before the director's next frame.
    void noteBack();
    // Adds the "end" line at the director's last frame and writes the file;
    // false and a log line when it cannot be written.
    bool save(const std::string& path);
    const Replay& replay() const { return recorded; }

  private:
    Replay recorded;
};

// Feeds a replay's input to the director frame by frame: call `beforeFrame`
// before each frame runs. A replay recorded on another device than the one
// playing it has its touches mapped by the ratio of the two design sizes,
// so that a touch lands on the same part of the screen on every profile.
// Keys and pad events go to the raw input handler, which feeds them
// through the input mapping (none: they are dropped).
class ReplayPlayer {
  public:
    using BackHandler = std::function<void()>;
    using RawInput = std::function<void(const ReplayEvent& event)>;

    ReplayPlayer(Replay replay, BackHandler back);
    void setRawInput(RawInput handler) { raw = std::move(handler); }
    // Whether the replay holds keys or pad events.
    bool hasRawInput() const;
    // Queues the input of the frame about to run and presses back for it.
    void beforeFrame();
    // Whether the frame about to run comes after the replay's last one.
    bool isOver() const;
    const Replay& replay() const { return played; }

  private:
    engine::Director::TouchPoints mapped(const engine::Director::TouchPoints& touches) const;

    Replay played;
    engine::Size recordedDesign; // zero when the replay's profile cannot be read
    BackHandler back;
    RawInput raw;
    std::size_t next = 0;
};

} // namespace app
