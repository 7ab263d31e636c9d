// The level select: locks, stars, the pulse of the next level, pages and choosing a level.
#include <cmath>

#include "engine/platform/Director.h"
#include "engine/scene/ScrollView.h"
#include "scenes/MenuTest.h"
#include "scenes/XBWAssets.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWStory.h"
#include "vorn/widgets/XBButton.h"
#include "vorn/display/XBMovicDisplay.h"

namespace {

using menus::MenuTest;
using vorn::XBWLevelSelect;

// The helpers look up the running layer on each call instead of keeping a pointer, so they stay
// right when a test starts the scene again. They need the level select to be the running scene.
class LevelSelectTest : public MenuTest {
  protected:
    // Progress: levels up to `finished` completed with the given ratings.
    void setProgress(int finished, const std::vector<int>& ratings = {}) {
        // The bound is included and indexes start at 0, so setProgress(3) completes four levels,
        // those of buttons 1 to 4, and button 5 becomes the next. With 26 levels the highest value
        // is 25. Tests call this before startSelect, because the scene opens on the page the
        // progress picks.
        for (int i = 0; i <= finished; ++i)
            pack()->completeLevel(pack()->levelAtIndex(static_cast<std::size_t>(i)));
        // ratings[i] belongs to button i + 1; levels past the end of the list are completed
        // without a rating.
        for (std::size_t i = 0; i < ratings.size(); ++i)
            pack()->levelAtIndex(i)->recordRating(ratings[i]);
    }
    XBWLevelSelect* startSelect() {
        start(XBWLevelSelect::scene());
        return runningLayer<XBWLevelSelect>();
    }
    vorn::XBButton* levelButton(int number) {
        // A button's id is its level number counted from 1, one more than the level's index in the
        // pack. The result is null when there is no such button, which the test of the last page
        // relies on.
        return dynamic_cast<vorn::XBButton*>(
            runningLayer<XBWLevelSelect>()->getField()->findObjectByIDD(std::to_string(number).c_str()));
    }
    // The lit state of the button's three stars, and their opacity.
    std::vector<bool> litStars(int number) {
        std::vector<bool> lit;
        // Stars are told from the display's other children by their type and are listed in child
        // order. Frame 0 is the lit picture.
        for (engine::Node* child : levelButton(number)->getMDisplay()->getChildren())
            if (auto* star = dynamic_cast<vorn::XBMovicDisplay*>(child)) lit.push_back(star->curFrame() == 0);
        return lit;
    }
    int starOpacity(int number) {
        // The first star found speaks for all three. The -1 is no valid opacity, so a button
        // without stars fails the comparison.
        for (engine::Node* child : levelButton(number)->getMDisplay()->getChildren())
            if (auto* star = dynamic_cast<vorn::XBMovicDisplay*>(child)) return star->getOpacity();
        return -1;
    }
    // The content moves left as pages advance, so page p, counted from 0, stands at -p times the
    // window's width.
    float offsetX() { return runningLayer<XBWLevelSelect>()->getScrollView()->getContentOffset().x; }
    float windowWidth() { return engine::Director::shared().getWinSize().width; }
    void pressNav(const char* idd) {
        auto* button =
            static_cast<vorn::XBButton*>(runningLayer<XBWLevelSelect>()->getField()->findObjectByIDD(idd));
        XBWLevelSelect* select = runningLayer<XBWLevelSelect>();
        // The handler is called directly, without a touch. The wait afterwards lets the content
        // come to rest, since a press made while it moves is ignored.
        if (std::string(idd) == "fwd")
            select->onNavButtonFwd(button);
        else
            select->onNavButtonBck(button);
        wait(1.1f);
    }
};

TEST_F(LevelSelectTest, FreshProgressUnlocksOnlyTheFirstLevelWhichPulsesWithNoStarsLit) {
    XBWLevelSelect* select = startSelect();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->getScrollView()->getContentSize().width, windowWidth() * 5); // 26 levels: 5 pages
    for (int number = 1; number <= 26; ++number) {
        vorn::XBButton* button = levelButton(number);
        ASSERT_NE(button, nullptr) << number;
        EXPECT_TRUE(button->getEnabled()) << number; // a locked level answers a tap with a shake
        // Locked levels stay enabled, so the display's frame is what tells them apart: 0 for open,
        // 1 for locked.
        EXPECT_EQ(button->getMDisplay()->curFrame(), number == 1 ? 0 : 1) << number;
        EXPECT_EQ(litStars(number), std::vector<bool>(3, false)) << number;
        EXPECT_STREQ(button->getTag()->getCString(), "lb");
        // The field finds the button by id, but its display hangs in the scroll view's container,
        // which is what makes it move with the pages.
        EXPECT_EQ(button->getMDisplay()->getParent(), select->getScrollView()->getContainer());
    }
    EXPECT_EQ(levelButton(27), nullptr); // the last page holds two
    // An open level's unlit stars are drawn fainter, at 180, while those of a locked level keep
    // full opacity.
    EXPECT_EQ(starOpacity(1), 180);
    EXPECT_EQ(starOpacity(2), 255);
    EXPECT_EQ(levelButton(1)->getMDisplay()->numberOfRunningActions(), 1u);
    EXPECT_EQ(levelButton(2)->getMDisplay()->numberOfRunningActions(), 0u);
    EXPECT_EQ(offsetX(), 0);
}

TEST_F(LevelSelectTest, ButtonsSitInRowsOfThreeOnPagesOfSix) {
    startSelect();
    float width = windowWidth();
    // The width is cut to a whole number, then the 40 left of the first column is taken off and
    // the rest split in three. A width of 480 would give 440 / 3 = 146.67, with the third column
    // at 2 * 146.67 + 40 = 333.33.
    float spacing = (std::trunc(width) - 40) / 3;
    struct Slot {
        int number;
        float x, y;
    };
    // The samples cover the corners of the layout: the ends of the first row, the start of the
    // second, the start of page two and the last button. Button 26 has index 25 = 4 * 6 + 1, so it
    // is the second column of the fifth page.
    for (const Slot& slot :
         {Slot{1, 40, 190}, Slot{3, 2 * spacing + 40, 190}, Slot{4, 40, 70},
          Slot{7, std::trunc(width) + 40, 190}, Slot{26, 4 * std::trunc(width) + spacing + 40, 190}}) {
        EXPECT_FLOAT_EQ(levelButton(slot.number)->px(), slot.x) << slot.number;
        EXPECT_FLOAT_EQ(levelButton(slot.number)->py(), slot.y) << slot.number;
    }
}

TEST_F(LevelSelectTest, StarsFollowTheRatingsAndTheViewOpensOnThePageOfTheNextLevel) {
    // Levels 1 to 6 are completed, so level 7 is next. Its index 6 / 6 = 1 puts it on the second
    // page, hence an offset of one window width below.
    setProgress(5, {2, 3, 1});
    startSelect();
    EXPECT_EQ(litStars(1), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(litStars(2), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(litStars(3), (std::vector<bool>{true, false, false}));
    for (int number = 1; number <= 8; ++number)
        EXPECT_EQ(levelButton(number)->getMDisplay()->curFrame(), number <= 7 ? 0 : 1) << number;
    EXPECT_EQ(levelButton(7)->getMDisplay()->numberOfRunningActions(), 1u); // level 7 pulses
    EXPECT_EQ(offsetX(), -windowWidth());
}

TEST_F(LevelSelectTest, EveryLevelDoneOpensOnTheLastPage) {
    // With all 26 completed there is no next level to open on, so the view takes the last page,
    // index 4.
    setProgress(25);
    startSelect();
    EXPECT_EQ(offsetX(), -4 * windowWidth());
}

TEST_F(LevelSelectTest, PageButtonsStopAtBothEndsAndWaitForTheContentToSettle) {
    startSelect();
    float width = windowWidth();
    pressNav("back");
    EXPECT_EQ(offsetX(), 0);
    for (int page = 1; page <= 4; ++page) {
        pressNav("fwd");
        EXPECT_FLOAT_EQ(offsetX(), -page * width);
    }
    pressNav("fwd"); // on the last page: stays at content width - W
    EXPECT_FLOAT_EQ(offsetX(), -4 * width);
    pressNav("back");
    EXPECT_FLOAT_EQ(offsetX(), -3 * width);

    // While the content still moves, both are ignored.
    XBWLevelSelect* select = runningLayer<XBWLevelSelect>();
    // This first press is accepted and starts the move from the fourth page to the third. The
    // check that the content is moving matters: without motion, the two presses after it would not
    // meet the case being tested.
    select->onNavButtonBck(nullptr);
    step(2);
    ASSERT_NE(select->getScrollMotion(), 0);
    select->onNavButtonBck(nullptr);
    select->onNavButtonFwd(nullptr);
    wait(1.1f);
    EXPECT_FLOAT_EQ(offsetX(), -2 * width);
}

TEST_F(LevelSelectTest, TheFirstLevelGoesThroughTheStoryEachTime) {
    // The second visit shows that having seen the story once does not shorten the way to level 1.
    for (int visit = 0; visit < 2; ++visit) {
        startSelect();
        tapObject(levelButton(1));
        EXPECT_EQ(pack()->getCurrentLevel()->index, 0);
        engine::Scene* pending = nullptr;
        // Steps frame by frame until the story is the running layer, with a limit of 200 frames so
        // that a change that never comes fails the assertion below instead of looping forever.
        for (int frame = 0; frame < 200 && !pending; ++frame) {
            step();
            if (runningLayer<vorn::XBWStory>()) pending = engine::Director::shared().getRunningScene();
        }
        ASSERT_NE(pending, nullptr) << visit;
        EXPECT_TRUE(runningLayer<vorn::XBWStory>()->loadAssetsFirst);
        EXPECT_FALSE(XBWLevelSelect::getAssetsLoaded()); // the story path does not set it
    }
}

TEST_F(LevelSelectTest, OtherLevelsLoadTheAssetsTheFirstTimeThenGoStraightToTheGame) {
    setProgress(3);
    startSelect();
    tapObject(levelButton(3));
    EXPECT_EQ(pack()->getCurrentLevel()->index, 2);
    // The flag is set by the choice itself, before the fade to the loading scene has finished.
    EXPECT_TRUE(XBWLevelSelect::getAssetsLoaded());
    finishFade();
    EXPECT_NE(runningLayer<vorn::XBWAssets>(), nullptr);

    // A new level select scene in the same run: the flag is kept outside the scene, so this time
    // the choice skips XBWAssets.
    startSelect();
    tapObject(levelButton(4));
    finishFade();
    EXPECT_NE(runningLayer<vorn::XBWGame>(), nullptr);
    EXPECT_EQ(pack()->getCurrentLevel()->index, 3);
}

TEST_F(LevelSelectTest, AChoiceActsOnceAndIdsOutsideThePackDoNothing) {
    setProgress(3);
    XBWLevelSelect* select = startSelect();
    engine::Ptr<vorn::XBGameObject> stray(vorn::XBGameObject::create()); // only its id matters
    // With ids counted from 1 to 26, "0" and "27" lie just outside either end, "-3" is negative
    // and "x" is no number. None may start a transition or change the current level.
    for (const char* id : {"0", "-3", "27", "x"}) {
        stray->setIdd(engine::String::create(id));
        select->onLevelButton(stray.get());
        EXPECT_FALSE(engine::Director::shared().isInTransition()) << id;
    }
    EXPECT_EQ(pack()->getCurrentLevel()->index, 0);
    // Two fingers lifted from two buttons in one frame start one change.
    engine::Point three = centreOf(levelButton(3)), four = centreOf(levelButton(4));
    // Both touches go into one queue call so that they begin, and later end, within the same
    // frame. Level 3, first in the list, wins with index 2; level 4 must not replace it.
    runner->director().queueTouchesBegan({{1, three}, {2, four}});
    step();
    runner->director().queueTouchesEnded({{1, three}, {2, four}});
    step();
    EXPECT_EQ(pack()->getCurrentLevel()->index, 2);
    EXPECT_TRUE(fadeStarts());
}

TEST_F(LevelSelectTest, MenuReturnsToTheMainMenuOnce) {
    XBWLevelSelect* select = startSelect();
    // Both calls come before any step, so the second arrives while the level select is still the
    // running scene.
    select->onMenuButton(nullptr);
    select->onMenuButton(nullptr);
    finishFade();
    // The scene itself is remembered, not just its layer's type: a second change would bring
    // another main menu that only the pointer can tell from this one.
    engine::Scene* menu = engine::Director::shared().getRunningScene();
    EXPECT_NE(runningLayer<vorn::XBWMainMenu>(), nullptr);
    wait(2); // no second change follows
    EXPECT_EQ(engine::Director::shared().getRunningScene(), menu);
}

TEST_F(LevelSelectTest, TabletLayoutUsesItsPrefabMarginsAndRows) {
    // The device is chosen before the scene starts, because the buttons are placed while it is
    // built.
    useDevice(true);
    startSelect();
    // The tablet's margin is 80 instead of 40: 944 / 3 = 314.67, so the second column stands at
    // 394.67. The two rows are 310 apart.
    float spacing = (1024.0f - 80) / 3;
    EXPECT_FLOAT_EQ(levelButton(2)->px(), spacing + 80);
    EXPECT_FLOAT_EQ(levelButton(2)->py(), 490);
    EXPECT_FLOAT_EQ(levelButton(5)->py(), 180);
    XBWLevelSelect* select = runningLayer<XBWLevelSelect>();
    // "fwd" is placed from the right edge, 1024 - 120 = 904, and "menu" from the middle of the
    // window, 512 - 45 = 467.
    EXPECT_FLOAT_EQ(select->getField()->findObjectByIDD("fwd")->px(), 1024 - 120);
    EXPECT_FLOAT_EQ(select->getField()->findObjectByIDD("menu")->px(), 512 - 45);
}

} // namespace
