#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/BitmapFont.h"

namespace engine {

class RenderQueue;
class Texture;

// The font every label falls back to when its own cannot be found or read,
// shipped in the data folder with its licence.
inline constexpr const char* kFallbackFontFile = "fonts/DejaVuSans.ttf";

// The font file a label should use: `name` through FileUtils (also with
// ".ttf" appended), else the shipped fallback. A name that does not resolve
// or does not open is logged once per process; "" when even the fallback is
// missing (logged too).
std::string resolveTtfFont(const std::string& name);

// White text with alpha coverage, for a label to tint: `pointSize` and
// `wrapWidth` (0: lines break only at "\n") are in points and rasterised at
// `contentScale` pixels a point, lines aligned within the wrap width.
// nullptr for empty text or when the font does not render (logged).
Texture* renderTtfText(const std::string& utf8, const std::string& fontPath, float pointSize, float wrapWidth,
                       TextAlignment alignment, float contentScale);

// The full path of the shipped fallback font; "" when it is missing.
std::string fallbackTtfFontPath();

// Draws a text texture from `renderTtfText` at the top of a label's `box`
// (node space from the origin), placed across it by the alignment.
void drawTextTexture(RenderQueue& queue, const Texture& text, const AffineTransform& world, Size box,
                     TextAlignment alignment, Color4B color);

// Closes the fonts opened so far (tests, shutdown).
void closeTtfFonts();

} // namespace engine
