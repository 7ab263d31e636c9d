#pragma once

#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class FiniteTimeAction;
} // namespace engine

namespace vorn {

class XBButton;
class XBGameField;
class XBGameObject;
class XBMovicDisplay;
struct XBHudLayout;

// One window of the in-game interface: a prefab made through the field, its
// children's displays moved into its own, its buttons found by id among its
// sub-objects, its display animated with engine actions. A window whose
// prefab lacks an expected button still opens and can be closed, after one
// log line: the next touch anywhere stands in for the button. A window is
// taken off the screen and deleted as soon as it is done with, even while
// the field is paused.
class XBHudWindow {
  public:
    using ButtonHandler = std::function<void(const std::string& id)>;

    XBHudWindow() = default;
    XBHudWindow(const XBHudWindow&) = delete;
    XBHudWindow& operator=(const XBHudWindow&) = delete;
    virtual ~XBHudWindow() = default;

    // Not held: an object of the field, valid while it is on screen.
    XBGameObject* getWindow() const { return window; }
    bool isOpen() const { return window != nullptr; }
    // Set while the window slides out: its buttons act no more.
    bool isClosing() const { return closing; }
    // Takes the window off the screen now (its actions stop, so no exit
    // call-back comes) and deletes it with the field's next pass.
    void discard();

    // Where the window rests on a screen of that size, in design points:
    // the one place each window lays itself out. Its entrance starts off
    // the screen from there.
    virtual engine::Point placeFor(engine::Size size) const = 0;

    // A new window size: an open window (not one on its way out) rests at
    // its place for that size; an entrance still running ends there at once.
    void relayOut();

    // The touches of the whole field, for a button's stand-in: only a touch
    // that began after the window opened stands in.
    void touchBegan();
    void touchEnded();

  protected:
    // The prefab where the window rests on the current screen; false after
    // a log line when it is missing or has no display.
    bool open(XBGameField* owner, const char* prefab);
    XBMovicDisplay* display() const;
    // A child by id; a missing one is a log line.
    XBGameObject* child(const char* id) const;
    // The button calls handler with its id; a missing one is a log line and
    // the next touch anywhere calls it instead.
    void wire(const char* id, const ButtonHandler& handler);
    void standIn(const char* id, const ButtonHandler& handler);
    // Marks the window closing, runs the move, then discards it and calls
    // gone.
    void slideOut(engine::FiniteTimeAction* move, std::function<void()> gone);
    // Falls in from below the screen to where it rests: the failed and the
    // tip window.
    void dropIn();
    // Runs the window's move onto the screen.
    void enter(engine::FiniteTimeAction* move);

    // Centred across a screen of that size, `width` wide, at y.
    static engine::Point centred(engine::Size size, float width, float y);
    static const XBHudLayout& layout();
    static engine::Size winSize();

    XBGameField* field = nullptr;
    XBGameObject* window = nullptr;
    bool closing = false;
    // Where the window rests on screen.
    engine::Point place;

  private:
    XBButton* button(const char* id) const;
    static bool hasButton(const XBGameObject* object);

    std::function<void()> standInCall;
    bool standInBegan = false;
};

} // namespace vorn
