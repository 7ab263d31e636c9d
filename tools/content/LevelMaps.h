#pragma once

#include <filesystem>

namespace content {

// Draws a map of every level compiled from `levels` (NAME.level, its scene
// read from `scenes`/NAME.xml) into `maps`/NAME.png, with `maps`/README.md
// listing them in play order (the level without a number first, then by
// number) with their par times, sizes, forgiveness and pieces. Pictures of
// levels that no longer exist are removed. `font` is a TrueType file for the
// text; `forgiveness` the table scripts/forgiveness writes ("NAME WINS/RUNS" a
// line, "#" comments; a level it does not name shows a dash). False (reported)
// when a scene cannot be read or a file cannot be written.
bool drawLevelMaps(const std::filesystem::path& levels, const std::filesystem::path& scenes,
                   const std::filesystem::path& maps, const std::filesystem::path& font,
                   const std::filesystem::path& forgiveness);

} // namespace content
