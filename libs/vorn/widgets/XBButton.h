#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "vorn/objects/XBGameObject.h"

namespace engine {
class TtfLabel;
class Touch;
} // namespace engine

namespace vorn {

// A game object that reacts to touches: press feedback (display frame 1, or
// half opacity for a still), the game's button sound, and one call-back when
// the finger is lifted inside. Scene files make one from an object element
// of type "COMPONENT" with factoryName "XBButton".
//
// A press ends by release, by sliding off (no click), by the finger lifting
// anywhere, or by clearCallback. A finger that slid off cannot press again
// until it is lifted, so sliding back on never clicks. Sliding off is told
// by the finger's moves, not by the frame step, so it holds in a paused
// field's windows too. With the touch timer
// on, a press held 20 frames or more is not a click (a page swipe).
class XBButton : public XBGameObject {
  public:
    using Callback = std::function<void(XBGameObject* button)>;

    // Opacity of a still button while pressed.
    static constexpr std::uint8_t kPressedOpacity = 122;
    // The last frame of a press that still clicks with the timer on.
    static constexpr int kLastClickFrame = 19;
    // Caption size when the data gives no "textSize".
    static constexpr int kDefaultTextSize = 20;

    static XBButton* create();
    ~XBButton() override;

    // "height", "width", "createText", "caption", "textSize", "textColor",
    // "focusFirst"; other names go to the object.
    bool setPropertyByName(const char* name, XBProperty* property) override;
    void onStart() override;
    void onEnterFrame(float& dt) override;
    void onTouchBegan(engine::Touch* touch, engine::Event* event, XBGameObject* object) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event, XBGameObject* object) override;
    void onGlobalTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onGlobalTouchEnded(engine::Touch* touch, engine::Event* event) override;

    virtual bool getCreateText() const { return createText; }
    virtual void setCreateText(bool value) { createText = value; }
    virtual int getTextSize() const { return textSize; }
    virtual void setTextSize(int value) { textSize = value; }
    virtual int getTextColor() const { return textColor; }
    virtual void setTextColor(int value) { textColor = value; }
    virtual engine::String* getCaption() const { return caption.get(); }
    virtual void setCaption(engine::String* value) { caption = value; }
    virtual int getWidth() const { return width; }
    virtual void setWidth(int value) { width = value; }
    virtual int getHeight() const { return height; }
    virtual void setHeight(int value) { height = value; }
    virtual bool getAlphaAnim() const { return alphaAnim; }
    virtual void setAlphaAnim(bool value) { alphaAnim = value; }
    virtual bool getMovicAnim() const { return movicAnim; }
    virtual void setMovicAnim(bool value) { movicAnim = value; }
    virtual engine::Touch* getTouch() const { return touch.get(); }
    virtual void setTouch(engine::Touch* value);
    virtual bool getEnabled() const { return enabled; }
    virtual void setEnabled(bool value) { enabled = value; }

    // The click call-back, called with the button; replaces an earlier one.
    // The target is not held: its owner outlives the button or clears it.
    void setCallback(Callback newCallback) { callback = std::move(newCallback); }
    template <class T, class Arg> void setCallback(void (T::*selector)(Arg*), T* target) {
        static_assert(std::is_convertible_v<XBButton*, Arg*>, "the call-back takes the button");
        callback = [selector, target](XBGameObject* button) {
            (target->*selector)(static_cast<Arg*>(button));
        };
    }
    // Removes the call-back and drops a held touch (the feedback is undone).
    void clearCallback();
    bool hasCallback() const { return static_cast<bool>(callback); }

    // A press by key or pad: the press feedback and the button sound, the
    // call-back at once, and the feedback undone a moment later. Ignored
    // while disabled or held by a touch.
    void pressByKey();
    // Seconds the feedback of a key press shows.
    static constexpr float kKeyPressSeconds = 0.12f;
    // The button the focus starts on where it is shown (property "focusFirst").
    bool getFocusFirst() const { return focusFirst; }
    void setFocusFirst(bool value) { focusFirst = value; }

    // On: a press held 20 frames or more does not click.
    void enableTouchTimer(bool on) { touchTimer = on ? 0 : -1; }
    int getTouchTimer() const { return touchTimer; }

    // The caption: the first call makes a TTF label centred on the button,
    // later calls change its text.
    void setText(const char* text);
    engine::TtfLabel* getLabel() const { return label.get(); }

  private:
    XBButton() = default;

    bool hasFrameFeedback() const;
    void showPressed(bool pressed);
    void playButtonSound();
    // Whether the touch lies on the display, in the display's parent space.
    bool containsTouch(const engine::Touch* touch) const;
    // Ends the press of the held touch; clicks when asked and allowed.
    void endPress(bool mayClick);
    void click();

    Callback callback;
    engine::Ptr<engine::TtfLabel> label;
    int touchTimer = -1;
    bool createText = false;
    int textSize = kDefaultTextSize;
    int textColor = 0;
    engine::Ptr<engine::String> caption;
    int width = -1;
    int height = -1;
    bool alphaAnim = false;
    bool movicAnim = true;
    engine::Ptr<engine::Touch> touch;
    bool enabled = true;
    bool focusFirst = false;
    // A finger that slid off: it presses nothing until it is lifted.
    engine::Ptr<engine::Touch> slidOff;
};

} // namespace vorn
