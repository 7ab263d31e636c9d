#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Ptr.h"
#include "engine/platform/Navigation.h"

namespace engine {
class Node;
}

namespace vorn {

class XBButton;
class XBGameField;
class XBGameObject;

// A screen (the running scene's layer) that takes keys itself before any
// button does: the story waits for any key.
class XBNavigationListener {
  public:
    virtual ~XBNavigationListener() = default;
    // True when the screen used the key.
    virtual bool onNavigation(engine::Navigation navigation) = 0;
};

// Moves a visible focus between the buttons of whatever screen runs, for
// keys and pads: one navigator serves every menu and window, reading the
// buttons from the running scene's fields each time.
//
// The buttons it moves between are the visible, enabled, on-screen buttons
// of the running scene; while a window is open (an object marked as one),
// only those of the window opened last. In a level's field (focus in
// windows only) there are none unless a window is open: then the arrows and
// the pad steer instead.
//
// A focused button that leaves the screen but stays shown and enabled (a
// page scrolling away under it, the next page's button scrolling in) keeps
// the focus; the keys move only between buttons on the screen.
//
// The focus shows once a key or pad is used (the first key only shows it, on
// the button marked "focusFirst" or the first in screen order) and hides as
// soon as the player touches or clicks. Arrows move to the nearest button in
// their direction, Tab and Shift+Tab step through the screen order (rows from
// the top, each from the left, round at the ends), and Press presses the
// focused button as a tap would.
class XBFocusNavigator : public engine::Object, public engine::NavigationTarget {
  public:
    // Still of one corner of the highlight, drawn top-left; the others are it turned.
    static constexpr const char* kCornerPicture = "GUIFocusCorner";

    static XBFocusNavigator& shared();
    // Makes it the director's navigation target and refreshes it every frame
    // (after a director reset, install again).
    void install();

    void navigate(engine::Navigation navigation) override;
    bool wantsSteering() const override;

    // The buttons keys move between now, in screen order.
    std::vector<XBButton*> focusableButtons() const;
    // The focused button while the focus shows, else none.
    XBButton* getFocused() const;
    bool isShown() const { return shown; }
    // Shows the focus on that button (one the keys could reach, or one that
    // will be there once it has scrolled onto the screen).
    void focusOn(XBButton* button);
    // Hides the focus or moves it off a button that is gone; called every frame.
    void refresh();

    // Where a button is on the screen, in design points.
    static engine::Rect screenRect(const XBButton* button);

  private:
    XBFocusNavigator() = default;

    struct Scope {
        XBGameObject* window = nullptr; // the open window, or none
        bool levelOnly = false;         // a level's field runs and no window is open
    };
    Scope currentScope() const;
    // Every pressable button of the running fields, in the fields' order.
    static std::vector<XBButton*> pressableButtons(const Scope& scope);
    // Those of `buttons` on the screen, in screen order: the ones the keys reach.
    static std::vector<XBButton*> onScreenInOrder(std::vector<XBButton*> buttons);
    std::vector<XBButton*> buttonsIn(const Scope& scope) const;
    // Enabled, shown and inside the scope; the keys reach it once it is also on screen.
    static bool isPressable(XBButton* button, const Scope& scope);
    static bool isOnScreen(const XBButton* button);
    XBButton* startingButton(const std::vector<XBButton*>& buttons) const;
    XBButton* startingButtonIn(const Scope& scope) const;
    XBButton* nearestFrom(XBButton* from, engine::Navigation direction,
                          const std::vector<XBButton*>& buttons) const;
    XBButton* stepFrom(XBButton* from, int step, const std::vector<XBButton*>& buttons) const;
    void focus(XBButton* button);
    void show(bool on);
    void attachHighlight();
    void detachHighlight();

    engine::Ptr<XBButton> focused;
    engine::Ptr<engine::Node> highlight;
    bool shown = false;
    // The focus went where it starts by itself (its button went away), not by
    // a key: the button flagged to take it first takes it once it is there.
    bool placedByDefault = false;
};

} // namespace vorn
