#pragma once

#include <optional>
#include <string>

#include "Canvas.h"

namespace content {

// Draws an SVG document with librsvg: its viewBox is scaled by `scale` (pixels
// per unit) onto a clear canvas of the viewBox's size times `scale`, rounded
// up. nullopt, with the reason in `error`, when librsvg cannot read it or it
// has no viewBox.
std::optional<Canvas> renderSvg(const std::string& svg, double scale, std::string& error);

} // namespace content
