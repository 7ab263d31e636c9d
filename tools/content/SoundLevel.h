#pragma once

#include <optional>
#include <string>

#include "Loudness.h"
#include "Synth.h"

namespace content {

// What a sound does in the game, which sets how loud it is made.
//
// The game plays the music at a quarter of full volume (-12 dB) and the
// effects at full volume, so the files are made at these loudnesses (LUFS)
// for the mix the player hears: against the music as heard (about -28 LUFS),
// repeating effects (the bounce, keys, steps, clicks) 8.5 LU under it, one-off
// events at its level, warnings (hurt, a lost level) 1.5 LU over it. A recipe
// may move its sound within its role's band (`level ROLE LU`), so sounds keep
// their own weight without leaving the balance.
enum class Role { Music, Repeating, Event, Warning };

struct RoleLevel {
    Role role;
    const char* name;
    double loudness; // LUFS of the file
    double maxNudge; // LU a recipe may move it either way
};

// The role named so in a recipe ("repeating", "event", "warning"); null for another word.
const RoleLevel* roleNamed(const std::string& name);
const RoleLevel& roleLevel(Role role);

// The loudest a file may peak, dBTP: the mixer adds sounds together, and an
// MP3 decoder's wave overshoots the samples a little.
constexpr double kMaxFileTruePeak = -1.5;

// A sound and the level it is to be made at.
struct LevelledSound {
    Samples samples;
    Role role = Role::Event;
    double nudge = 0;
};

// Scales the samples to the role's loudness plus the nudge and returns what
// they measure then; nullopt (reported with `name`) when the sound is silent
// or would peak above kMaxFileTruePeak at that loudness.
std::optional<Loudness> setLevel(LevelledSound& sound, const std::string& name);

} // namespace content
