#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Reads an armature data file (docs/skeleton-data.md) from its bytes.
// Unknown elements and attributes are ignored. A file that is not well-formed
// XML is one log line naming `fileName` and the parser's message, and gives
// nothing; an armature without a name is skipped with a log line.
std::vector<ArmatureData> readSkeletonXml(std::string_view bytes, const std::string& fileName);

} // namespace engine
