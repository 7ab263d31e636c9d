#pragma once

#include <string>
#include <vector>

#include "engine/platform/Navigation.h"

namespace vorn {

// How the player steers the hero now, as the hints name it: by the kind of
// input used last (arrow keys or A/D, a pad's D-pad or stick), and for
// touches by the stored control mode (the tap circles, or tilting).
enum class XBSteering { Keys, Pad, TapCircles, Tilt };

XBSteering steeringFor(engine::InputDevice device, int touchControls);
// From the director's last input kind and the game manager's controls.
XBSteering currentSteering();
// "keys", "pad", "tap circles", "tilt": for logs and reports.
const char* steeringName(XBSteering steering);

// One piece of the HUD's steering hint, left to right: a picture of the
// interface art (a key cap, the D-pad, the stick, the tilted phone) or words
// in the bitmap font.
struct XBHintPiece {
    enum class Kind { Glyph, Words };
    Kind kind;
    std::string text; // the asset's name for a glyph
    bool operator==(const XBHintPiece&) const = default;
};
std::vector<XBHintPiece> steeringHint(XBSteering steering);

// A tip's text may name the controls with this placeholder: the game puts
// in words for the way the player steers when the tip opens, and again when
// the player switches while it is shown ("Steer him {steer}" reads "Steer him
// with the arrows or A and D", "... with the D-pad or the stick", "... by
// tapping the circles" or "... by tilting the device"). The level checks
// measure every filling.
inline constexpr const char* kSteeringPlaceholder = "{steer}";
const char* steeringWords(XBSteering steering);
// The text with every placeholder filled; a text without one is unchanged.
std::string fillSteering(const std::string& text, XBSteering steering);
bool namesSteering(const std::string& text);

inline constexpr XBSteering kEverySteering[] = {XBSteering::Keys, XBSteering::Pad, XBSteering::TapCircles,
                                                XBSteering::Tilt};

} // namespace vorn
