#include "game/world/XBSteering.h"

#include <cstring>

#include "engine/platform/Director.h"
#include "vorn/manager/XBGameManager.h"

namespace vorn {

namespace {

XBHintPiece glyph(const char* asset) { return {XBHintPiece::Kind::Glyph, asset}; }
XBHintPiece words(const char* text) { return {XBHintPiece::Kind::Words, text}; }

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
    return touchControls == 0 ? XBSteering::TapCircles : XBSteering::Tilt;
}

XBSteering currentSteering() {
    return steeringFor(engine::Director::shared().getInputDevice(),
                       XBGameManager::sharedGameManager()->touchControls);
}

const char* steeringName(XBSteering steering) {
    switch (steering) {
    case XBSteering::Keys:
        return "keys";
    case XBSteering::Pad:
        return "pad";
    case XBSteering::TapCircles:
        return "tap circles";
    case XBSteering::Tilt:
        return "tilt";
    }
    return "tap circles";
}

std::vector<XBHintPiece> steeringHint(XBSteering steering) {
    switch (steering) {
    case XBSteering::Keys:
        return {glyph("GUIKeyLeft"), glyph("GUIKeyRight"), words("or"),
                glyph("GUIKeyA"),    glyph("GUIKeyD"),     words("to move")};
    case XBSteering::Pad:
        return {glyph("GUIPadDpad"), words("or"), glyph("GUIPadStick"), words("to move")};
    case XBSteering::Tilt:
        return {glyph("GUIHintTilt"), words("Tilt to move")};
    case XBSteering::TapCircles:
        break;
    }
    // The circles themselves stand at the screen's sides.
    return {words("Tap circles to move")};
}

const char* steeringWords(XBSteering steering) {
    switch (steering) {
    case XBSteering::Keys:
        return "with the arrows or A and D";
    case XBSteering::Pad:
        return "with the D-pad or the stick";
    case XBSteering::Tilt:
        return "by tilting the device";
    case XBSteering::TapCircles:
        break;
    }
    return "by tapping the circles";
}

std::string fillSteering(const std::string& text, XBSteering steering) {
    std::string filled;
    std::size_t from = 0;
    const std::size_t length = std::strlen(kSteeringPlaceholder);
    for (std::size_t at = text.find(kSteeringPlaceholder); at != std::string::npos;
         at = text.find(kSteeringPlaceholder, from)) {
        filled.append(text, from, at - from).append(steeringWords(steering));
        from = at + length;
    }
    return filled.append(text, from, std::string::npos);
}

bool namesSteering(const std::string& text) { return text.find(kSteeringPlaceholder) != std::string::npos; }

} // namespace vorn
