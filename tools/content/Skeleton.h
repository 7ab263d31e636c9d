#pragma once

#include <filesystem>

namespace content {

// The armature data files of content/skeletons/: each NAME.xml is written in
// the skeletal runtime's layout (docs/skeleton-data.md) with lengths in scene
// units, and made for every profile of content/skeletons/set.txt as
// data/FOLDER/NAME.xml with lengths in that profile's points:
//
//   profile FOLDER POINTS   points a scene unit in that resource folder
//   parts FOLDER            the art folder (below content/) holding the bones' pictures
//
// A bone without "pX"/"pY" takes its first picture's origin (the SVG's
// wz:still origin, from the picture's top-left corner) as its pivot.
// False (reported) on a bad file.
bool buildSkeletons(const std::filesystem::path& content, const std::filesystem::path& data);

} // namespace content
