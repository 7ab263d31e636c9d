#pragma once

#include <filesystem>
#include <optional>

#include "SoundLevel.h"

namespace content {

// A sound effect from a recipe (".sound"), one statement a line:
//
//   tone WAVE START LENGTH FROM TO [OPTIONS]   a voice gliding from FROM to TO (Hz or notes: A4, C#5)
//   notes WAVE START STEP LENGTH NOTE… [OPTIONS]  one voice a note, STEP seconds apart
//   noise START LENGTH [FROM TO] [OPTIONS]     noise, band-passed round a centre gliding FROM to TO
//   echo DELAY FEEDBACK [REPEATS]              a feedback echo over everything
//   level ROLE [LU]                            repeating, event (the default) or warning: how loud
//                                              it is made (SoundLevel.h), moved by LU within the role
//
// WAVE: sine, square, triangle, saw, pluck. OPTIONS, each a name and its values:
// amp A, attack SECONDS, decay RATE (exponential, a second), vibrato DEPTH HZ,
// tremolo DEPTH HZ, duty D, lowpass HZ.
// nullopt (reported with file and line) on a bad recipe.
std::optional<LevelledSound> readSoundRecipe(const std::filesystem::path& path);

// A looping piece of music (".music"):
//
//   tempo BPM
//   bars N                  the loop's length in bars of four beats
//   track WAVE STEP [OPTIONS] [echo DELAY FEEDBACK]
//     NOTE …                one word a step of STEP beats on the lines after it:
//                           a note (chords joined by "+"), "." a rest, "-" the note before goes on;
//                           the steps repeat until the loop is full
//
// WAVE also takes kick, snare and hat (a note word plays the drum). The loop is
// rendered twice and the second pass kept, so its start carries the tails of
// its own end and it plays round without a seam. Its role is the music's.
std::optional<LevelledSound> readMusicRecipe(const std::filesystem::path& path);

} // namespace content
