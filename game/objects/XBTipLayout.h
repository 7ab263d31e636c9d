#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "game/world/XBHudLayout.h"

namespace vorn {

// Where an in-game tip's lines stand on screen, in design points with the
// origin at the bottom left: each line centred across the view, the first
// one's top at the HUD's tip line under its top row, each next one under the
// line before. The game lays its tips out so, and the level checks measure
// the same boxes.
std::vector<engine::Rect> layTipLines(const std::vector<engine::Size>& lines, const engine::Size& view,
                                      const XBHudLayout& hud);

// Two tips stand in the same place, so trigger areas closer than this would
// show two texts over each other: the hero (and the blobs after it) touch
// both while passing from one to the next, and the first is still fading
// out while the second fades in.
constexpr float kTipTriggerGap = 120;

} // namespace vorn
