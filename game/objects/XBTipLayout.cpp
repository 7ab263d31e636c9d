/*
 * Stacks centred lines downwards: from a top of 600, heights 40 and 30 give bottoms 560 and 530,
 * and a 300 wide line in a 960 view starts at x = 330.
 */
#include "game/objects/XBTipLayout.h"

namespace vorn {

std::vector<engine::Rect> layTipLines(const std::vector<engine::Size>& lines, const engine::Size& view,
                                      const XBHudLayout& hud) {
    std::vector<engine::Rect> boxes;
    float top = hud.tipTop;
    for (const engine::Size& line : lines) {
        top -= line.height;
        boxes.emplace_back((view.width - line.width) / 2, top, line.width, line.height);
    }
    return boxes;
}

} // namespace vorn
