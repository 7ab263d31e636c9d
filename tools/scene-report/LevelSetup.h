#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace inspect {

// What start-up and the loading scene do for a display profile before a
// level runs, for the inspector's --world: the profile's resource folders
// and the common ones under every data root (roots given first are searched
// first), the game manager's profile values, "prefabs.xml" and the profile's
// interface prefabs, "assets.xml", and the frame lists, skeletons and
// backgrounds the loading scene loads. Files not found are left out quietly:
// a fixture folder holds only what its level needs.
struct LevelProfile {
    bool tablet = false;
    engine::Size designSize{480, 320};
};

// "phone" or "tablet"; false for anything else.
bool parseLevelProfile(const std::string& name, LevelProfile& profile);
// Sets the search paths and loads the data; the scene's own folder comes
// after the roots (working-folder paths still resolve).
void prepareLevel(const LevelProfile& profile, const std::vector<std::string>& dataRoots);

} // namespace inspect
