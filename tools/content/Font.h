#pragma once

#include <filesystem>

namespace content {

// Rasterises the glyphs a ".font" source names with SDL_ttf into a BMFont:
// one page `outBase` + ".png" and the text file `outBase` + ".fnt" (info,
// common, page, char and kerning lines).
//
//   ttf FILE                    the TrueType font, relative to the source
//   size PIXELS                 the font size
//   chars FIRST LAST            the code points, both included
//   outline PIXELS COLOUR       an outline round each glyph (optional)
//   page W H                    the page in pixels
//   profile FOLDER SCALE        (repeatable) instead of beside the source, make
//                               FOLDER/NAME.* under the data folder with sizes,
//                               outline and page times SCALE
//
// Glyphs are white, so a label's colour tints them; the outline keeps its
// colour (darkened by the tint). False (reported) on a bad source.
bool buildFont(const std::filesystem::path& source, const std::filesystem::path& data,
               const std::filesystem::path& outBase);

} // namespace content
