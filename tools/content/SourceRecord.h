#pragma once

#include <filesystem>
#include <string>

namespace content {

// One line a file below `content`, sorted by path: a 64-bit FNV-1a hash of
// its bytes in hex, a blank, the path relative to `content`. The generator
// writes it beside the data it made, so a test can tell, without making the
// data again, whether data/ was made from the sources as they are.
std::string sourceRecord(const std::filesystem::path& content);

} // namespace content
