#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "vorn/objects/XBGameObject.h"

namespace engine {
class BitmapLabel;
class Node;
class TtfLabel;
} // namespace engine

namespace vorn {

// A game object that shows a string in the bitmap font "font.fnt" or, with
// "ttfFont", in the TTF font "HoboStd.ttf", inside a display of its own when
// the data gives it none. The object's position is the text's top-left
// corner. Scene files make one from an object element of type "COMPONENT"
// with factoryName "XBBText".
//
// TTF sizes on the game layers (layer 0 or more) are multiplied by the game
// manager's TTF font scale; interface texts (negative layers) keep theirs.
class XBText : public XBGameObject {
  public:
    static constexpr const char* kTtfFont = "HoboStd.ttf";
    static constexpr const char* kBitmapFont = "font.fnt";

    static XBText* create();
    ~XBText() override;

    // "text", "ttfFont", "textSize", "layer", "width"; other names go to the
    // object.
    bool setPropertyByName(const char* name, XBProperty* property) override;
    // Makes the display (when there is none) and the label.
    void onStart() override;

    virtual int getLayer() const { return layer; }
    virtual void setLayer(int value) { layer = value; }
    virtual bool getTtfFont() const { return ttfFont; }
    virtual void setTtfFont(bool value) { ttfFont = value; }
    virtual int getTextSize() const { return textSize; }
    virtual void setTextSize(int value) { textSize = value; }
    virtual int getTextWidth() const { return textWidth; }
    virtual void setTextWidth(int value) { textWidth = value; }

    // Keeps a copy and shows it once the label exists.
    void setText(engine::String* value);
    void setText(const std::string& value);
    engine::String* getText() const { return text.get(); }
    // Colours the label in use, once it exists.
    void setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);

    engine::BitmapLabel* getBmLabel() const { return bmLabel.get(); }
    engine::TtfLabel* getTtfLabel() const { return ttfLabel.get(); }
    // The label in use, or none before the start.
    engine::Node* getLabel() const;

  private:
    XBText() = default;

    void createDisplay();
    void createLabel();
    float fontSize() const;

    int layer = -1;
    bool ttfFont = false;
    int textSize = 20;
    int textWidth = -1;
    engine::Ptr<engine::BitmapLabel> bmLabel;
    engine::Ptr<engine::TtfLabel> ttfLabel;
    engine::Ptr<engine::String> text;
};

} // namespace vorn
