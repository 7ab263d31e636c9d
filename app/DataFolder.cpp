/*
 * Finds a data folder on disk and makes it FileUtils' resource root when none is set yet.
 */
#include "app/DataFolder.h"

#include <filesystem>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace app {

std::string findDataFolder() {
    std::error_code error;
    fs::path programFolder = fs::read_symlink("/proc/self/exe", error).parent_path();
    // When the link can't be read the executable's folder is unknown, so the current folder is the
    // one place left to look.
    if (!error) {
        for (fs::path candidate : {programFolder / "data", programFolder / ".." / "share" / "wumpo-zuff"})
            if (fs::is_directory(candidate, error)) return candidate.lexically_normal().string();
    }
    // current_path sets or clears error anew, so a failure above doesn't rule out this last try.
    fs::path here = fs::current_path(error) / "data";
    if (!error && fs::is_directory(here, error)) return here.string();
    return {};
}

void useDataFolderUnlessSet() {
    engine::FileUtils& files = engine::FileUtils::shared();
    if (!files.resourceRoot().empty()) return;
    std::string found = findDataFolder();
    if (found.empty())
        engine::log("DataFolder: no data folder beside the game or in the current folder");
    else
        files.setResourceRoot(found);
}

} // namespace app
