#pragma once

#include <SDL_ttf.h>

#include <string>

#include "Canvas.h"

namespace content {

// Draws one line of text with its top-left at (x, y), cut at `width` pixels;
// nothing without a font.
void drawLabel(Canvas& page, TTF_Font* font, const std::string& text, int x, int y, int width, Rgba colour);

// How many pixels wide the text is in the font (0 without one).
int labelWidth(TTF_Font* font, const std::string& text);

} // namespace content
