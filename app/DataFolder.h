#pragma once

#include <string>

namespace app {

// The game's data folder: "data" beside the executable (the build links it
// there), else "../share/wumpo-zuff" from the executable's folder (where
// `cmake --install` and the Debian package put it, under any prefix), else
// "data" in the current folder; "" when none exists.
std::string findDataFolder();

// Gives FileUtils the data folder as its resource root, unless something
// (a "--data" option, a test) has set one already.
void useDataFolderUnlessSet();

} // namespace app
