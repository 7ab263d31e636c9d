// The settings file: read from a folder of its own, every kind of value
// asked for, one changed and the file written back.

#include <string>

#include "FuzzSupport.h"
#include "engine/store/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const fuzz::ScratchFolder& folder = fuzz::ScratchFolder::shared();
    folder.clear();
    folder.write("settings.xml", fuzz::bytesOf(data, size));
    engine::UserDefaults settings;
    settings.setStorageFolder(folder.path().string());
    for (const char* key : {"current_pack", "music_muted", "pack0_ratings", ""}) {
        settings.getIntegerForKey(key, 7);
        settings.getBoolForKey(key, true);
        settings.getStringForKey(key, "x");
    }
    settings.setIntegerForKey("current_pack", settings.getIntegerForKey("current_pack") + 1);
    settings.flush();
    return 0;
}
