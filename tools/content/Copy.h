#pragma once

#include <filesystem>

namespace content {

// Copies every file below `from` to the same relative path below `to`,
// unchanged (the scene and prefab XML under content/scenes/ is written by
// hand and shipped as it is). Files are copied in sorted order; false
// (reported) when one cannot be read or written. A missing `from` copies
// nothing and succeeds.
bool copyTree(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace content
