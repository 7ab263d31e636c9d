#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Director.h"

namespace app {

// A run's input, frame by frame, as text:
//
//   wumpo-replay 1
//   level -              (what --level started; "-" for the intro)
//   profile 960x640@326  (the device start-up saw)
//   seed 7
//   dt 0.0166666675
//   120 began 0 240 160  (frame, phase, then id x y for each touch of the set)
//   300 accel 0.1 0 -1
//   400 back
//   900 end              (the frame the run stopped after)
//
// Positions are design points as the director received them; numbers are
// written with enough digits to read back the same bits.
// The last frame a replay may name: a day of play at 60 frames a second.
inline constexpr unsigned long kMaxReplayFrame = 24ul * 60 * 60 * 60;

struct ReplayEvent {
    enum class Kind { Began, Moved, Ended, Cancelled, Accelerate, Back, End };

    unsigned long frame = 0;
    Kind kind = Kind::End;
    engine::Director::TouchPoints touches;
    engine::Acceleration acceleration;
};

struct Replay {
    std::string level = "-";
    std::string profile;
    unsigned long seed = 0;
    float dt = 1.0f / 60;
    std::vector<ReplayEvent> events; // in frame order

    // The frame of the "end" line, or of the last event when there is none.
    unsigned long lastFrame() const;
};

std::string formatReplay(const Replay& replay);
// nullopt with the line and reason in `error` for text that is not a replay.
std::optional<Replay> parseReplay(const std::string& text, std::string& error);

} // namespace app
