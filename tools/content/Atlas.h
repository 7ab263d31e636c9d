#pragma once

#include <filesystem>

namespace content {

// Draws the frames an ".art" source describes and packs them into one atlas:
// `outBase` + ".png" and a frame-list plist (format 2) `outBase` + ".plist".
//
//   size W H                    the atlas page in pixels
//   frame NAME W H              starts a frame, clear, W × H pixels
//   circle CX CY R COLOUR       shapes on the current frame, in its pixels,
//   ellipse CX CY RX RY COLOUR  x right and y down from its top-left corner,
//   rect X Y W H RADIUS COLOUR  each laid over the ones before
//
// Colours are RRGGBB or RRGGBBAA in hex. False (reported) on a bad source.
bool buildAtlas(const std::filesystem::path& source, const std::filesystem::path& outBase);

} // namespace content
