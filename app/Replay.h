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
//   410 device keyboard  (the player switched to keys: "touch", "keyboard", "pad")
//   420 nav press        (a focus move: up down left right next previous press any)
//   900 end              (the frame the run stopped after)
//
// Positions are design points as the director received them; numbers are
// written with enough digits to read back the same bits.
//
// Written by hand, a replay may also hold the keys and pad buttons
// themselves, which the run feeds through the window's input mapping (in a
// window as real events, the pad as a virtual one):
//
//   30 key down Right    (Left Right Up Down A D Tab Shift+Tab Return Space
//   95 key up Right       Escape Backspace P, or a single letter)
//   40 pad down a        (SDL's controller button names: a b back start dpleft ...)
//   50 pad axis leftx -32768  (SDL's axis names, values -32768 to 32767)

// The last frame a replay may name: a day of play at 60 frames a second.
inline constexpr unsigned long kMaxReplayFrame = 24ul * 60 * 60 * 60;

struct ReplayEvent {
    enum class Kind {
        Began,
        Moved,
        Ended,
        Cancelled,
        Accelerate,
        Back,
        Device,
        Navigate,
        Key,
        PadButton,
        PadAxis,
        End
    };

    unsigned long frame = 0;
    Kind kind = Kind::End;
    engine::Director::TouchPoints touches;
    engine::Acceleration acceleration;
    engine::Navigation navigation = engine::Navigation::Any;
    engine::InputDevice device = engine::InputDevice::Touch;
    // Key, PadButton and PadAxis: the key, button or axis name; pressed or
    // let go; the axis value.
    std::string control = {};
    bool down = false;
    int value = 0;

    // A key or pad event for the input mapping rather than the director.
    bool isRaw() const { return kind == Kind::Key || kind == Kind::PadButton || kind == Kind::PadAxis; }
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
