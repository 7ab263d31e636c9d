/*
 * Reports where the buttons of the running scene lie, in pixels, and whether each can be seen and
 * has the focus. collectButtons walks the node tree and takes the buttons from the game fields it
 * meets, isShown judges their visibility, and layoutJson turns the list into JSON. Hidden buttons
 * are listed too, with `visible` false.
 */
#include "app/report/LayoutReport.h"

#include <algorithm>
#include <optional>

#include "app/report/RunReport.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/widgets/XBButton.h"
#include "vorn/widgets/XBFocusNavigator.h"

namespace app {

namespace {

// The overlap of two rectangles; none when they do not meet.
std::optional<engine::Rect> overlap(const engine::Rect& a, const engine::Rect& b) {
    // The larger of the lower edges and the smaller of the upper ones: x ranges 0 to 10 and 6 to
    // 20 share 6 to 10, a width of 4.
    float left = std::max(a.getMinX(), b.getMinX()), right = std::min(a.getMaxX(), b.getMaxX());
    float bottom = std::max(a.getMinY(), b.getMinY()), top = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that only touch along an edge have no area in common and count as apart.
    if (left >= right || bottom >= top) return std::nullopt;
    return engine::Rect(left, bottom, right - left, top - bottom);
}

// Whether a display (world rectangle `box`) shows: it and its ancestors up
// to the scene are visible, and part of it is inside the frame and every
// scroll view's view.
bool isShown(const engine::Node* display, const engine::Rect& box, const engine::Scene* scene) {
    std::optional<engine::Rect> left = overlap(box, engine::Director::shared().getFrameInPoints());
    const engine::Node* top = display;
    // `top` trails one node behind, so when the climb runs out of parents it holds the root. The
    // loop also ends once nothing of the box is left.
    for (const engine::Node* node = display; node && left; top = node, node = node->getParent()) {
        if (!node->isVisible()) return false;
        // A scroll view clips what is inside it, not itself, hence the test against `display`.
        if (auto* scroll = dynamic_cast<const engine::ScrollView*>(node); scroll && node != display) {
            engine::Rect view =
                scroll->nodeToWorldTransform().apply(engine::Rect(engine::Point(), scroll->getViewSize()));
            // Cut down view by view: x 0 to 100 inside a view at 50 to 300 leaves 50 to 100, and
            // an outer view then cuts that remainder.
            left = overlap(*left, view);
        }
    }
    return left.has_value() && top == scene; // a display taken off the tree is not drawn
}

void collectButtons(const engine::Node* node, const engine::Scene* scene, const std::string& sceneName,
                    std::vector<ButtonPlace>& buttons) {
    // Buttons are objects of a field rather than nodes, so the walk over children alone would miss
    // them.
    if (auto* field = dynamic_cast<const vorn::XBGameField*>(node)) {
        const engine::Viewport& viewport = engine::Director::shared().getViewport();
        for (vorn::XBGameObject* object : field->getObjects()) {
            auto* button = dynamic_cast<vorn::XBButton*>(object);
            vorn::XBMovicDisplay* display = button ? button->getMDisplay() : nullptr;
            // Without a display there is no rectangle to report, and an object marked for deletion
            // is on its way out.
            if (!display || button->getToDelete()) continue;
            // The content rectangle starts at the display's own origin; the transform carries it
            // through all ancestors into world coordinates, which isShown expects.
            engine::Rect box = display->nodeToWorldTransform().apply(
                engine::Rect(engine::Point(), display->getContentSize()));
            bool focused = button == vorn::XBFocusNavigator::shared().getFocused();
            buttons.push_back({sceneName, button->getIdd() ? button->getIdd()->getCString() : "",
                               viewport.designToPixel(box), isShown(display, box, scene), focused});
        }
    }
    // Runs for fields as well, so a field nested below another is found.
    for (const engine::Node* child : node->getChildren())
        collectButtons(child, scene, sceneName, buttons);
}

} // namespace

std::vector<ButtonPlace> shownButtons() {
    std::vector<ButtonPlace> buttons;
    const engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene) collectButtons(scene, scene, RunReport::sceneName(scene), buttons);
    return buttons;
}

nlohmann::json layoutJson() {
    engine::Size frame = engine::Director::shared().getFrameSize();
    // Made an array explicitly, because a default json value is null and a scene without buttons
    // should give [].
    nlohmann::json buttons = nlohmann::json::array();
    for (const ButtonPlace& button : shownButtons())
        buttons.push_back({{"scene", button.scene},
                           {"id", button.id},
                           {"x", button.rect.origin.x},
                           {"y", button.rect.origin.y},
                           {"w", button.rect.size.width},
                           {"h", button.rect.size.height},
                           {"visible", button.visible},
                           {"focused", button.focused}});
    return {{"window", {{"width", frame.width}, {"height", frame.height}}}, {"buttons", buttons}};
}

} // namespace app
