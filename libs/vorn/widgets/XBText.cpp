/*
 * Builds a text out of a display and a label, both fed from stored settings. Properties from scene
 * data land in plain fields first; the start then makes the display if there is none and hangs one
 * label in it, built from those fields. Of the setters, setText and setColor also pass a change on
 * to a label that exists. The ttfFont flag picks which of the two label pointers is in use
 * throughout.
 */
#include "vorn/widgets/XBText.h"

#include <cstring>

#include "engine/scene/BitmapLabel.h"
#include "engine/scene/TtfLabel.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/params/XBProperty.h"
#include "vorn/screen/XBScreen.h"

namespace vorn {

namespace {

bool named(const char* text, const char* name) { return text && std::strcmp(text, name) == 0; }

// The label's top-left corner sits on the object's position.
const engine::Point kTopLeft(0, 1);

} // namespace

XBText* XBText::create() { return engine::autoreleased(new XBText()); }

XBText::~XBText() = default;

// The base class gets each name first, so a name it accepts is not looked at here. A value that
// asInt cannot give as a number still counts as handled: the setting keeps its old value.
bool XBText::setPropertyByName(const char* name, XBProperty* property) {
    if (XBGameObject::setPropertyByName(name, property)) return true;
    if (named(name, "text")) {
        setText(dynamic_cast<engine::String*>(property->objectValue));
        return true;
    }
    if (!named(name, "ttfFont") && !named(name, "textSize") && !named(name, "layer") && !named(name, "width"))
        return false;
    std::optional<int> number = property->asInt();
    if (!number) return true;
    if (named(name, "ttfFont")) setTtfFont(*number != 0);
    if (named(name, "textSize")) setTextSize(*number);
    if (named(name, "layer")) setLayer(*number);
    if (named(name, "width")) setTextWidth(*number);
    return true;
}

void XBText::onStart() {
    XBGameObject::onStart();
    // The display comes before the label, since createLabel adds to it and fontSize asks it for
    // its layer.
    if (!mDisplay) createDisplay();
    if (!getLabel()) createLabel();
    // Fading the display fades the text.
    mDisplay->setCascadeOpacityEnabled(true);
}

void XBText::createDisplay() {
    setMDisplay(XBMovicDisplay::create());
    mDisplay->setLayer(layer);
    if (field) field->getScreen()->xAddObject(this);
    setPosition(px_, py_);
}

float XBText::fontSize() const {
    // With textSize 20 and a font scale of 1.5, a display on layer 0 gives 30 and one on layer -1
    // gives 20.
    float size = static_cast<float>(textSize);
    if (mDisplay->getLayer() >= 0) size *= XBGameManager::sharedGameManager()->getTtfFontScale();
    return size;
}

void XBText::createLabel() {
    std::string shown = text ? text->str() : std::string();
    engine::Node* label = nullptr;
    if (ttfFont) {
        // A textWidth of -1, the default, makes the label without a width; another value is passed
        // on and centres the text.
        ttfLabel = textWidth == -1 ? engine::TtfLabel::create(shown, kTtfFont, fontSize())
                                   : engine::TtfLabel::create(shown, kTtfFont, fontSize(),
                                                              engine::Size(static_cast<float>(textWidth), 0),
                                                              engine::TextAlignment::Center);
        label = ttfLabel.get();
    } else {
        bmLabel = textWidth == -1
                      ? engine::BitmapLabel::create(shown, kBitmapFont)
                      : engine::BitmapLabel::create(shown, kBitmapFont, static_cast<float>(textWidth),
                                                    engine::TextAlignment::Center);
        label = bmLabel.get();
    }
    label->setAnchorPoint(kTopLeft);
    mDisplay->addChild(label);
}

void XBText::setText(engine::String* value) {
    text = value ? engine::String::create(value->str()) : nullptr;
    std::string shown = text ? text->str() : std::string();
    // Before the start both label pointers are null, so the text only waits in its field for
    // createLabel.
    if (ttfFont && ttfLabel) ttfLabel->setString(shown);
    if (!ttfFont && bmLabel) bmLabel->setString(shown);
}

void XBText::setText(const std::string& value) { setText(engine::String::create(value)); }

void XBText::setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (engine::Node* label = getLabel()) label->setColor(engine::Color3B{r, g, b});
}

engine::Node* XBText::getLabel() const {
    return ttfFont ? static_cast<engine::Node*>(ttfLabel.get()) : static_cast<engine::Node*>(bmLabel.get());
}

} // namespace vorn
