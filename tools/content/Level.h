#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

// Level sources (content/levels/NAME.level) are one piece a line, in scene
// units with y up ("#" starts a comment):
//
//   bounds LEFT TOP RIGHT BOTTOM   the camera's corners and the fall line
//   par SECONDS                    three stars up to a ninth over it, one star
//                                  from a third over it
//   hero X Y                       where Wumpo starts
//   house X GROUND                 the exit, standing on the ground at y GROUND
//   ground X1 X2 TOP               solid earth from TOP down to the bounds' bottom
//   platform X1 X2 Y               a one-way wooden platform, its top at Y
//   cage X Y COLOR [KX KY]...      a caged blob (colour 0..4), opened by the keys after it
//   key X Y                        a key on its own
//   spike X GROUND                 a spike standing on the ground
//   mushroom X GROUND [IMPULSE]    a bounce mushroom (impulse 12 by default)
//   bridge X Y                     a bridge that breaks on the second landing
//   branch X Y [right]             a branch growing right from X (or left with "right")
//   flip X Y                       a flip platform
//   hidingspike X GROUND           a spike that hides and shows
//   crystal X GROUND [tall]        a blue crystal (or the taller group): it hurts like a
//                                  spike, and sparkles
//   frog X GROUND                  a frog lift
//   ant X GROUND                   an archer ant
//   lizard X GROUND                a lizard catching from its left
//   flower X GROUND [DELAY]        a catching flower
//   waypoint X Y VX VY             throws free blobs onward; 0 0 parks them
//   tip X1 X2 TEXT...              a tip fading in while the hero is between X1
//                                  and X2: its lines ("|" between them), laid out
//                                  under the HUD by the game; "{steer}" in a line
//                                  becomes words for the controls the player uses
//                                  (game/world/XBSteering.h)
//   windowtip SECONDS WHO TEXT...  the tip window, SECONDS after the start, with
//                                  a picture of WHO (frog, ant, lizard, flower)
//                                  and TEXT; the level waits for its button
//
// Ground and platforms are drawn with the forest tile set, in one batch.
//
// One line of a level source, as read.
struct LevelPiece {
    std::string kind;               // the first word: "ground", "cage", "tip", ...
    std::vector<float> numbers;     // its numbers, in order
    std::vector<std::string> words; // its other words ("right")
    std::string text;               // what follows a tip's numbers
    int line = 0;                   // from 1
};

// The pieces of a level source, comments and blank lines left out; nullopt
// with the line and the reason in `error` for an unknown piece or one short
// of numbers.
std::optional<std::vector<LevelPiece>> parseLevel(const std::string& source, std::string& error);

// The scene, in the game's scene format: the hero with its controller, the
// scenario with the bounds and par time, the exit with its door, every piece
// with its body, display and script, and the tile maps.
std::optional<std::string> compileLevel(const std::string& source, std::string& error);

// Compiles every .level file below `from` into `to`/STEM.xml; false (reported
// with the file and line) when one cannot be read, compiled or written.
bool buildLevels(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace content
