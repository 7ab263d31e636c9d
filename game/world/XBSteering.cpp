/*
 * Decides how the player is steering now and supplies the wording and pictures that hints use for
 * it. steeringFor turns the device and the stored touch setting into one kind; textOf maps that
 * kind to a single fixed entry, which the name, hint and word getters read. fillSteering uses the
 * same words to complete a tip.
 */
#include "game/world/XBSteering.h"

#include <cstring>

#include "engine/platform/Director.h"
#include "vorn/manager/XBGameManager.h"

namespace vorn {

namespace {

XBHintPiece glyph(const char* asset) { return {XBHintPiece::Kind::Glyph, asset}; }
XBHintPiece words(const char* text) { return {XBHintPiece::Kind::Words, text}; }

// What the hints say of each way of steering.
struct SteeringText {
    const char* name;
    const char* words; // a tip's "{steer}"
    std::vector<XBHintPiece> hint;
};

const SteeringText& textOf(XBSteering steering) {
    // Built on the first call and kept for the whole run, so the returned reference and the
    // character pointers in it stay valid.
    static const SteeringText keys{"keys",
                                   "with the arrows or A and D",
                                   {glyph("GUIKeyLeft"), glyph("GUIKeyRight"), words("or"), glyph("GUIKeyA"),
                                    glyph("GUIKeyD"), words("to move")}};
    static const SteeringText pad{"pad",
                                  "with the D-pad or the stick",
                                  {glyph("GUIPadDpad"), words("or"), glyph("GUIPadStick"), words("to move")}};
    // The circles themselves stand at the screen's sides.
    static const SteeringText tapCircles{
        "tap circles", "by tapping the circles", {words("Tap circles to move")}};
    static const SteeringText tilt{
        "tilt", "by tilting the device", {glyph("GUIHintTilt"), words("Tilt to move")}};
    switch (steering) {
    case XBSteering::Keys:
        return keys;
    case XBSteering::Pad:
        return pad;
    case XBSteering::Tilt:
        return tilt;
    case XBSteering::TapCircles:
        // Shares the return after the switch, so a value outside the enumerators also gets the tap
        // circles text.
        break;
    }
    return tapCircles;
}

} // namespace

XBSteering steeringFor(engine::InputDevice device, int touchControls) {
    switch (device) {
    case engine::InputDevice::Keyboard:
        return XBSteering::Keys;
    case engine::InputDevice::Gamepad:
        return XBSteering::Pad;
    case engine::InputDevice::Touch:
        break;
    }
    // The stored setting counts only for touches: 0 means the tap circles, and other values mean
    // tilting.
    return touchControls == 0 ? XBSteering::TapCircles : XBSteering::Tilt;
}

XBSteering currentSteering() {
    return steeringFor(engine::Director::shared().getInputDevice(),
                       XBGameManager::sharedGameManager()->touchControls);
}

const char* steeringName(XBSteering steering) { return textOf(steering).name; }

std::vector<XBHintPiece> steeringHint(XBSteering steering) { return textOf(steering).hint; }

const char* steeringWords(XBSteering steering) { return textOf(steering).words; }

std::string fillSteering(const std::string& text, XBSteering steering) {
    std::string filled;
    std::size_t from = 0;
    const std::size_t length = std::strlen(kSteeringPlaceholder);
    for (std::size_t at = text.find(kSteeringPlaceholder); at != std::string::npos;
         at = text.find(kSteeringPlaceholder, from)) {
        filled.append(text, from, at - from).append(steeringWords(steering));
        // The search goes on in the source text after the placeholder, so inserted words are not
        // scanned. In "Go {steer} now" the match at 3 moves from to 10, and the last append adds "
        // now".
        from = at + length;
    }
    return filled.append(text, from, std::string::npos);
}

bool namesSteering(const std::string& text) { return text.find(kSteeringPlaceholder) != std::string::npos; }

} // namespace vorn
