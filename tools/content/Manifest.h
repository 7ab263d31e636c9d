#pragma once

#include <filesystem>

namespace content {

// Checks the made data against content/manifest.txt, the list of every name
// the game loads (see its head for the statements). One line on standard
// error for each name that is missing or too short; false when there is any.
bool checkManifest(const std::filesystem::path& manifest, const std::filesystem::path& data);

} // namespace content
