#pragma once

#include <utility>
#include <vector>

#include "scenes/XBWLayer.h"
#include "vorn/widgets/XBFocusNavigator.h"

namespace engine {
class Node;
class Scene;
class ScrollView;
class Sprite;
} // namespace engine

namespace vorn {

class XBButton;
class XBGameField;
class XBGameObject;
class XBLevel;

// The level select: every level of the current pack as a button on pages of
// six (two rows of three) scrolling sideways, with its number, up to three
// stars and its lock from the stored progress. The view opens on the page of
// the next level to play, which pulses. Choosing a level makes it current and
// starts it: through the story for the first level, through the loading
// scene the first time a level starts in the process.
//
// Level i (from 0) is unlocked when i <= finished + 1; star k is lit when the
// level is unlocked and its rating exceeds k.
//
// Keys and pads: left or right past the edge of a page turns to the page
// beside it, and the focus goes to the level there nearest the way it came
// in; the "back" and "fwd" arrows turn pages too. While a page turns, the
// keys wait.
class XBWLevelSelect : public XBWLayer, public XBNavigationListener {
  public:
    static constexpr int kButtonsPerPage = 6;
    static constexpr float kPageScrollSeconds = 1.0f;

    static XBWLevelSelect* create();
    static engine::Scene* scene();
    ~XBWLevelSelect() override;

    // Builds the buttons of the levels from `firstIndex` on into the scroll
    // view's container.
    void createPageFromIndex(int firstIndex, float unused, engine::ScrollView* layer);

    void onLevelButton(XBGameObject* button);
    // A locked level: it shakes with the "locked" sound.
    void onLockedLevelButton(XBGameObject* button);
    void onNavButtonFwd(XBGameObject* button);
    void onNavButtonBck(XBGameObject* button);
    void onMenuButton(XBGameObject* button);
    void onEnterFrame(float dt);
    bool onNavigation(engine::Navigation navigation) override;

    XBGameField* getField() const { return field; }
    engine::ScrollView* getScrollView() const { return scrollView; }
    int getScrollMotion() const { return scrollMotion; }

    // Whether the loading scene's graphics are in, through a level chosen
    // here or one started straight from the command line, since the game
    // started (its start-up sets it back).
    static bool getAssetsLoaded();
    static void setAssetsLoaded(bool loaded);

  private:
    XBWLevelSelect();

    int pageCount() const;
    void wireNavigation();
    // The pages are as wide as the window: a new width keeps the page shown.
    void layOut() override;
    void placeNavigation();
    void placeLevelButtons();
    engine::Point levelButtonPlace(int index) const;
    int restingPage() const;
    void addLevelButton(XBButton* button, XBLevel* level, int finished);
    void addStars(engine::Node* display, XBLevel* level, bool unlocked, bool next);
    // A won level's best time, under its stars.
    void addBestTime(engine::Node* display, int hundredths);
    void showPageOfNextLevel(int finished);
    void scrollTo(float target);
    void showPageArrows();
    bool isTurningPage() const;
    // The page beside that level's, `step` pages on, where the focus would
    // leave it that way (past the edge of its page); -1 where it would not.
    int pageBeyond(int index, int step) const;
    // The level of `page` whose place there is nearest `index`'s on its own page, entering from `step`.
    XBButton* levelEnteredFrom(int index, int page, int step) const;
    int levelIndexOf(const XBButton* button) const;

    XBGameField* field = nullptr;             // a child of the layer
    engine::ScrollView* scrollView = nullptr; // a child of the layer
    engine::Sprite* background = nullptr;     // a child of the layer
    // Objects of the field, with the index of their level.
    std::vector<std::pair<int, XBButton*>> levelButtons;
    float pageWidth = 0; // the window's width the pages were laid out for
    int lastOffsetX = 0;
    int scrollMotion = 0;
    bool leaving = false;
    bool levelChosen = false;
};

} // namespace vorn
