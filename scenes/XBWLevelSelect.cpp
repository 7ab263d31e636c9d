/*
 * Shows the levels of the current pack as buttons on pages laid side by side in a horizontal
 * scroll view, and opens the one chosen. Building makes every button, scrolls to the page of the
 * next level to play and then runs the layout, which reads that page back and places everything
 * for the window. Each frame compares scroll offsets, and the page buttons refuse to act while the
 * content moves. Choosing a level sets it in the pack first, then fades to the story, the loading
 * screen or the game.
 */
#include "scenes/XBWLevelSelect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/actions/BasicActions.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"
#include "engine/platform/Director.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/ScrollView.h"
#include "scenes/XBWAssets.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWMainMenu.h"
#include "scenes/XBWMenuParts.h"
#include "scenes/XBWStory.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/widgets/XBButton.h"

namespace vorn {

namespace {

const char* const kOwner = "XBWLevelSelect";
const char* const kFrameKey = "XBWLevelSelect::onEnterFrame";
// Outlives the scene, so that the loading screen is passed once and later visits go straight to
// the game.
bool assetsLoaded = false;

// The layout of the buttons, per profile.
struct ButtonLayout {
    const char* prefab;
    int margin;
    float topRowY, bottomRowY;
    engine::Point numberAt;
    const char* star;
    float starStep, starX, starY;
    engine::Point bestTimeAt; // the middle of the best time's line, under the stars
    float bestTimeScale;
};
const ButtonLayout kTabletButtons{
    "mac level button-ipad", 40, 490, 180, {118, 170}, "GStarIcon_m", 60, 59, 80, {119, 36}, 0.55f};
const ButtonLayout kPhoneButtons{"mac level button", 20,   190, 70, {54, 80}, "GStarIcon_s", 30, 26, 39,
                                 {56, 18},           0.36f};
const ButtonLayout& buttonLayout() { return isTabletLayout() ? kTabletButtons : kPhoneButtons; }

constexpr std::uint8_t kNextLevelStarOpacity = 180;
const char* const kLockedSound = "locked";
constexpr int kShakeTag = 0x5ac;
constexpr float kShakeSeconds = 0.04f;
constexpr float kShakeDistance = 5;

XBLevelPack* currentPack() { return XBGameManager::sharedGameManager()->getPack(); }
int levelCount() { return currentPack() ? static_cast<int>(currentPack()->count()) : 0; }
// Without a pack the answer is -1, which makes index 0 the next level.
int finishedLevel() { return currentPack() ? currentPack()->getFinishedLevel() : -1; }

// One beat takes 0.9 seconds: a quarter up to 1.02, a quarter back to 1 and a rest of 0.4.
engine::Action* pulseForever() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::EaseExponentialInOut::create(engine::ScaleTo::create(0.25f, 1.02f)),
                                  engine::EaseExponentialInOut::create(engine::ScaleTo::create(0.25f, 1)),
                                  engine::DelayTime::create(0.4f)}));
}

} // namespace

XBWLevelSelect* XBWLevelSelect::create() { return engine::autoreleased(new XBWLevelSelect()); }

engine::Scene* XBWLevelSelect::scene() { return sceneWith(create()); }

bool XBWLevelSelect::getAssetsLoaded() { return assetsLoaded; }
void XBWLevelSelect::setAssetsLoaded(bool loaded) { assetsLoaded = loaded; }

XBWLevelSelect::XBWLevelSelect() {
    engine::TextureCache::shared().setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    engine::TextureCache::shared().setPvrImagesHavePremultipliedAlpha(true);
    field = addMenuField(this, "level select");
    background = addMenuBackground(this, 0);

    engine::Size window = engine::Director::shared().getWinSize();
    scrollView = engine::ScrollView::create(window);
    scrollView->setDirection(engine::ScrollView::Direction::Horizontal);
    scrollView->setContentSize({window.width * static_cast<float>(pageCount()), window.height});
    scrollView->setPosition(0, 0);
    // Set before the first layOut, which divides by it to find the page that createPageFromIndex
    // has just scrolled to. Left at zero, it would send the view back to page 0.
    pageWidth = window.width;
    addChild(scrollView);
    createPageFromIndex(0, 0, scrollView);

    wireNavigation();
    layOut();
    schedule(kFrameKey, [this](float dt) { onEnterFrame(dt); });
    showPageArrows();
}

XBWLevelSelect::~XBWLevelSelect() = default;

int XBWLevelSelect::pageCount() const {
    // Divided as floats and rounded up, so a partly filled page counts: with a kButtonsPerPage of
    // 6, 13 levels give 3 pages. The minimum of 1 keeps the page range valid when there are no
    // levels.
    return std::max(1, static_cast<int>(std::ceil(levelCount() / static_cast<float>(kButtonsPerPage))));
}

void XBWLevelSelect::wireNavigation() {
    if (XBButton* back = findMenuButton(field, "back", kOwner))
        back->setCallback(&XBWLevelSelect::onNavButtonBck, this);
    if (XBButton* fwd = findMenuButton(field, "fwd", kOwner))
        fwd->setCallback(&XBWLevelSelect::onNavButtonFwd, this);
    if (XBButton* menu = findMenuButton(field, "menu", kOwner)) {
        menu->enableTouchTimer(true);
        menu->setCallback(&XBWLevelSelect::onMenuButton, this);
    }
}

void XBWLevelSelect::layOut() {
    // Read before anything changes, because it depends on the old width and offset. Page 2 at a
    // width of 1000 sits at offset -2000; after a resize to 800 the same page needs -1600.
    int page = restingPage();
    engine::Size window = engine::Director::shared().getWinSize();
    placeMenuBackground(background);
    scrollView->setViewSize(window);
    scrollView->setContentSize({window.width * static_cast<float>(pageCount()), window.height});
    pageWidth = window.width;
    placeLevelButtons();
    placeNavigation();
    scrollView->setContentOffset({-static_cast<float>(page) * window.width, 0});
    // The jump is no scrolling by the player: the page buttons keep working.
    lastOffsetX = static_cast<int>(scrollView->getContentOffset().x);
    scrollMotion = 0;
}

// The page at the view's left edge once the content stops, to the nearest.
int XBWLevelSelect::restingPage() const {
    if (pageWidth <= 0) return 0;
    // Offsets run negative to the right, hence the sign: a resting offset of -1400 over pages of
    // 1000 is 1.4 and rounds to page 1. The clamp holds it within the pages when the content rests
    // beyond an end.
    float page = std::round(-scrollView->getRestingOffset().x / pageWidth);
    return std::clamp(static_cast<int>(page), 0, pageCount() - 1);
}

void XBWLevelSelect::placeLevelButtons() {
    for (const auto& [index, button] : levelButtons) {
        engine::Point place = levelButtonPlace(index);
        button->setPosition(place.x, place.y);
    }
}

// Gives the place in the whole scrolled content, not on the page. On a phone layout 480 wide the
// margin is 20 and the spacing (480 - 40) / 3, about 146.7. With 6 buttons a page, index 7 is page
// 1, slot 1: x is 146.7 + 480 + 40, about 666.7, and y is the top row's 190.
engine::Point XBWLevelSelect::levelButtonPlace(int index) const {
    const ButtonLayout& layout = buttonLayout();
    int windowInt = static_cast<int>(windowWidth());
    float spacing = static_cast<float>(windowInt - 2 * layout.margin) / 3;
    int page = index / kButtonsPerPage;
    int slot = index % kButtonsPerPage;
    float x =
        static_cast<float>(slot % 3) * spacing + static_cast<float>(windowInt * page + 2 * layout.margin);
    return {x, slot < 3 ? layout.topRowY : layout.bottomRowY};
}

void XBWLevelSelect::placeNavigation() {
    float width = windowWidth();
    bool tablet = isTabletLayout();
    // Kept by distance from the right edge and from the middle: at a phone width of 480, "fwd"
    // goes to 410 and "menu" to 215. An object the scene file lacks is passed over.
    if (field->findObjectByIDD("fwd")) field->setObjectPositionX("fwd", width - (tablet ? 120 : 70));
    if (field->findObjectByIDD("menu")) field->setObjectPositionX("menu", width / 2 - (tablet ? 45 : 25));
}

// Makes the buttons of every level from firstIndex to the end of the pack, over all pages and not
// just one. The position goes to each prefab as it is made, and the display then moves from the
// field into the scroll container.
void XBWLevelSelect::createPageFromIndex(int firstIndex, float, engine::ScrollView* layer) {
    const ButtonLayout& layout = buttonLayout();
    int finished = finishedLevel();
    for (int index = std::max(0, firstIndex); index < levelCount(); ++index) {
        engine::Point place = levelButtonPlace(index);
        XBGameObject* made = field->createPrefabByName(layout.prefab, place.x, place.y);
        auto* button = dynamic_cast<XBButton*>(made);
        // The other levels would use the same prefab, so the loop stops here instead of logging
        // once a level.
        if (!button || !button->getMDisplay()) {
            engine::log("%s: the prefab \"%s\" is not a button with a display; no level buttons", kOwner,
                        layout.prefab);
            break;
        }
        // This reference holds the display between leaving its old parent and joining the new one.
        engine::Ptr<engine::Node> display(button->getMDisplay());
        display->removeFromParentAndCleanup(false);
        layer->getContainer()->addChild(display);
        // The layout and the key navigation find the buttons again through this list.
        levelButtons.emplace_back(index, button);
        addLevelButton(button, currentPack()->levelAtIndex(static_cast<std::size_t>(index)), finished);
    }
    showPageOfNextLevel(finished);
}

void XBWLevelSelect::addLevelButton(XBButton* button, XBLevel* level, int finished) {
    // With finished at 3, indexes 0 to 4 are open and 4 is the next to play. Index 0 is open
    // whatever finished says.
    bool unlocked = level->index == 0 || level->index <= finished + 1;
    bool next = level->index == finished + 1;
    XBMovicDisplay* display = button->getMDisplay();
    button->enableTouchTimer(true);
    display->setFrame(unlocked ? 0 : 1);
    // The idd carries the level's number counted from 1, which onLevelButton reads back to know
    // what was pressed.
    button->setIdd(engine::String::create(std::to_string(level->index + 1)));
    button->setTag(engine::String::create("lb"));
    button->setAlphaAnim(true);
    button->setFocusFirst(next); // keys start on the level to play next
    if (unlocked)
        button->setCallback(&XBWLevelSelect::onLevelButton, this);
    else
        button->setCallback(&XBWLevelSelect::onLockedLevelButton, this);
    engine::BitmapLabel* number = engine::BitmapLabel::create(std::to_string(level->index + 1), "font.fnt");
    number->setPosition(buttonLayout().numberAt);
    display->addChild(number);
    addStars(display, level, unlocked, next);
    if (unlocked && level->getBestTime() > 0) addBestTime(display, level->getBestTime());
    if (next) display->runAction(pulseForever());
}

void XBWLevelSelect::addStars(engine::Node* display, XBLevel* level, bool unlocked, bool next) {
    const ButtonLayout& layout = buttonLayout();
    bool isStill = XBMovicDisplay::hasAnimationNamed(layout.star);
    for (int k = 0; k < 3; ++k) {
        XBMovicDisplay* star = XBMovicDisplay::create();
        star->setMainDisplay(layout.star, !isStill);
        // A rating of 2 puts stars 0 and 1 on frame 0 and the third on frame 1. A locked level has
        // all three on frame 1.
        star->gotoAndStop(unlocked && level->getRating() > k ? 0 : 1);
        // The three stars stand at x 59, 119 and 179 on tablets and at 26, 56 and 86 on phones.
        star->setPosition(layout.starStep * static_cast<float>(k) + layout.starX, layout.starY);
        if (next) star->setOpacity(kNextLevelStarOpacity);
        display->addChild(star);
    }
}

void XBWLevelSelect::addBestTime(engine::Node* display, int hundredths) {
    engine::BitmapLabel* best = engine::BitmapLabel::create(XBLevel::timeText(hundredths), "font.fnt");
    best->setPosition(buttonLayout().bestTimeAt);
    best->setScale(buttonLayout().bestTimeScale);
    display->addChild(best);
}

// The page holding the next level to play, or the last page once all are done.
void XBWLevelSelect::showPageOfNextLevel(int finished) {
    // With 12 levels, 6 a page, finished at 6 gives 7 / 6, page 1. Finished at 11 would give page
    // 2, which the minimum brings back to page 1.
    int page = std::min((finished + 1) / kButtonsPerPage, pageCount() - 1);
    engine::Point offset = scrollView->getContentOffset();
    scrollView->setContentOffset({-static_cast<float>(page) * windowWidth(), offset.y});
}

void XBWLevelSelect::onEnterFrame(float) {
    float offsetX = scrollView->getContentOffset().x;
    // Cut to whole points, so content resting at a fraction counts as still: at -480.6 the last
    // offset is kept as -480, and the difference of 0.6 becomes 0.
    scrollMotion = static_cast<int>(std::fabs(static_cast<float>(lastOffsetX) - offsetX));
    lastOffsetX = static_cast<int>(offsetX);
    showPageArrows();
}

// "back" only where there is a page before, "fwd" only where there is one after.
void XBWLevelSelect::showPageArrows() {
    float left = -scrollView->getContentOffset().x;
    float lastPage = scrollView->getContentSize().width - windowWidth();
    // A point of tolerance keeps an arrow from showing over a tiny rest of scrolling. With two
    // pages of 480, offset 0 shows only "fwd" and offset -480 only "back".
    constexpr float kNear = 1;
    for (auto [idd, shown] : {std::pair{"back", left > kNear}, std::pair{"fwd", left < lastPage - kNear}}) {
        XBGameObject* arrow = field->findObjectByIDD(idd);
        if (arrow && arrow->getMDisplay()) arrow->getMDisplay()->setVisible(shown);
    }
}

bool XBWLevelSelect::isTurningPage() const {
    // The two offsets differ as long as the content still has some way to go.
    return scrollView->getRestingOffset().x != scrollView->getContentOffset().x;
}

// Handles just the step from the outer column of one page onto the next. True means the key is
// used up here; false is given for up and down, for a focus on no level button and for moves
// within a page.
bool XBWLevelSelect::onNavigation(engine::Navigation navigation) {
    if (isTurningPage()) return true; // the focus is on its way with the page
    int step = navigation == engine::Navigation::Right ? 1 : navigation == engine::Navigation::Left ? -1 : 0;
    if (step == 0) return false;
    XBFocusNavigator& navigator = XBFocusNavigator::shared();
    int index = levelIndexOf(navigator.getFocused());
    int page = index < 0 ? -1 : pageBeyond(index, step);
    if (page < 0) return false;
    XBButton* entered = levelEnteredFrom(index, page, step);
    if (!entered) return false;
    // Scroll and focus start together, and the check at the top swallows further keys until the
    // page has come to rest.
    scrollTo(static_cast<float>(page) * windowWidth());
    navigator.focusOn(entered);
    return true;
}

int XBWLevelSelect::pageBeyond(int index, int step) const {
    // Only column 2 going right or column 0 going left leaves a page. With 6 a page, index 5 and
    // step 1 give page 1, while index 4 gives -1, as does index 0 with step -1, for want of a page
    // before.
    int column = index % kButtonsPerPage % 3;
    if (column != (step > 0 ? 2 : 0)) return -1;
    int page = index / kButtonsPerPage + step;
    return page >= 0 && page < pageCount() ? page : -1;
}

// Nearest by the places on a page: the row it left by, at the column it comes in at.
XBButton* XBWLevelSelect::levelEnteredFrom(int index, int page, int step) const {
    int row = index % kButtonsPerPage / 3;
    // Going right from index 5, row 1, the wanted place is slot 3. If the new page holds only
    // slots 0 and 1, slot 0 wins, being straight above. Null comes back only when the page has no
    // buttons.
    engine::Point wanted = levelButtonPlace(row * 3 + (step > 0 ? 0 : 2));
    XBButton* nearest = nullptr;
    float nearestDistance = 0;
    for (const auto& [level, button] : levelButtons) {
        if (level / kButtonsPerPage != page) continue;
        engine::Point at = levelButtonPlace(level % kButtonsPerPage); // its place on the first page
        float distance = std::hypot(at.x - wanted.x, at.y - wanted.y);
        if (!nearest || distance < nearestDistance) {
            nearest = button;
            nearestDistance = distance;
        }
    }
    return nearest;
}

int XBWLevelSelect::levelIndexOf(const XBButton* button) const {
    for (const auto& [index, levelButton] : levelButtons)
        if (levelButton == button) return index;
    return -1;
}

void XBWLevelSelect::scrollTo(float target) {
    // Targets are counted as positive distances from the left end, while the scroll view wants
    // them negative.
    scrollView->setContentOffsetInDuration({-target, 0}, kPageScrollSeconds);
}

void XBWLevelSelect::onNavButtonFwd(XBGameObject*) {
    if (scrollMotion != 0) return;
    float width = windowWidth();
    float left = -scrollView->getContentOffset().x;
    // Taking off the part already scrolled into the page lands the view on a page's start: at 500
    // with a width of 480, 500 + 480 - 20 gives 960. The minimum stops it at the last page.
    int intoPage = static_cast<int>(left) % static_cast<int>(width);
    scrollTo(
        std::min(left + width - static_cast<float>(intoPage), scrollView->getContentSize().width - width));
}

void XBWLevelSelect::onNavButtonBck(XBGameObject*) {
    if (scrollMotion != 0) return;
    float width = windowWidth();
    float left = -scrollView->getContentOffset().x;
    int intoPage = static_cast<int>(left) % static_cast<int>(width);
    // From 960 with a width of 480 this goes to 480; from 500 it is 500 - 480 - 20, which is 0.
    // The maximum keeps it from passing the first page.
    scrollTo(std::max(left - width - static_cast<float>(intoPage), 0.0f));
}

void XBWLevelSelect::onLevelButton(XBGameObject* button) {
    int number = button->getIdd() ? button->getIdd()->intValue() : 0;
    // A button without an idd counts as number 0 and is refused with the other numbers out of
    // range. The flag is not reset here, so one choice holds for the rest of the scene.
    if (levelChosen || number < 1 || number > levelCount()) return;
    levelChosen = true;
    // Set before any scene is made, since XBWGame::scene reads the pack's current level as it
    // builds its layer.
    currentPack()->setCurLevel(number - 1);
    if (number == 1) {
        engine::Scene* story = XBWStory::scene();
        // The first level goes by way of the story, which is told here whether the graphics still
        // have to be loaded.
        XBWStory::layerOf(story)->loadAssetsFirst = !assetsLoaded;
        fadeToScene(story);
    } else if (!assetsLoaded) {
        // The loading screen goes on to the game scene by itself, with the level set above.
        fadeToScene(XBWAssets::scene());
        assetsLoaded = true;
    } else {
        fadeToScene(XBWGame::scene());
    }
}

// Not yet: the button shakes its head with a knock, and nothing opens.
void XBWLevelSelect::onLockedLevelButton(XBGameObject* button) {
    XBMovicDisplay* display = button->getMDisplay();
    // A shake still running is found by its tag, and a further press then adds neither sound nor
    // movement.
    if (!display || display->getActionByTag(kShakeTag)) return;
    field->playEffect(kLockedSound);
    engine::Action* shake =
        engine::Sequence::create({engine::MoveBy::create(kShakeSeconds, {kShakeDistance, 0}),
                                  engine::MoveBy::create(2 * kShakeSeconds, {-2 * kShakeDistance, 0}),
                                  engine::MoveBy::create(2 * kShakeSeconds, {2 * kShakeDistance, 0}),
                                  engine::MoveBy::create(kShakeSeconds, {-kShakeDistance, 0})});
    shake->setTag(kShakeTag);
    display->runAction(shake);
}

void XBWLevelSelect::onMenuButton(XBGameObject*) {
    // Lets only the first press start a fade.
    if (leaving) return;
    leaving = true;
    fadeToScene(XBWMainMenu::scene());
}

} // namespace vorn
