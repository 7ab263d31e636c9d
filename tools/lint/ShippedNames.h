#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace lint {

// What the shipped data offers by name, read from every frame list and
// armature data file below the data folder (all profiles together).
struct ShippedNames {
    std::set<std::string> frames;     // sprite-frame keys, folder part included
    std::set<std::string> animations; // what the asset cache builds from them
    std::set<std::string> armatures;
    std::set<std::string> frameLists; // plist paths relative to their resource folder ("bgs/bg0.plist")

    static ShippedNames read(const std::filesystem::path& data);
};

// The asset cache's rule: drop a folder part; with "_anim" in the key also the
// four-character frame number.
std::string animationOfFrame(const std::string& key);

} // namespace lint
