#pragma once

#include <string>
#include <utility>

#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// Opens the HUD's tip window with "text" "timer" seconds after the level
// starts (0: on the first frame; no timer: never), then deletes its object.
// A tip without "text" opens the window with an empty text; one with a
// "picture" (an asset's name: a creature the level brings) shows it beside.
class XBShowTip : public XBScriptClass<XBShowTip, XBLevelScript> {
  public:
    static constexpr int kNotRunning = -1;
    static constexpr int kFramesPerSecond = 60;

    static XBShowTip* create();

    virtual engine::String* getText() const { return text.get(); }
    virtual void setText(engine::String* value) { text = value; }
    // Seconds before the start, frames left after it.
    virtual int getTimer() const { return timer; }
    virtual void setTimer(int value) { timer = value; }
    const std::string& getPicture() const { return picture; }
    void setPicture(std::string value) { picture = std::move(value); }

    void onStart() override;
    void onEnterFrame(float& dt) override;
    // "text" (string), "timer" (seconds), "picture" (string).
    bool setPropertyByName(const char* name, XBProperty* property) override;

  private:
    XBShowTip() = default;

    void showTip();

    engine::Ptr<engine::String> text;
    int timer = kNotRunning;
    std::string picture;
};

} // namespace vorn
