/*
 * Gathers the names that scene files may refer to by walking the whole data folder once. Property
 * lists supply frame keys, and animationOfFrame turns each key into an animation name; other XML
 * files supply armature names. All results go into one ShippedNames made of sets, so names that
 * occur in several folders merge.
 */
#include "ShippedNames.h"

#include <tinyxml2.h>

#include <cstring>

namespace lint {

namespace fs = std::filesystem;

namespace {

void readFrameList(const fs::path& plist, ShippedNames& names) {
    tinyxml2::XMLDocument document;
    // A file that does not parse adds no frames and is not reported; read still records its file
    // name.
    if (document.LoadFile(plist.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) return;
    const tinyxml2::XMLElement* dict = document.RootElement()->FirstChildElement("dict");
    for (const tinyxml2::XMLElement* key = dict ? dict->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key")) {
        // A property list puts each value after its key as a sibling, so the dict following
        // "frames" holds the entries, and that dict's own keys are the frame names.
        if (!key->GetText() || std::strcmp(key->GetText(), "frames") != 0) continue;
        const tinyxml2::XMLElement* frames = key->NextSiblingElement("dict");
        for (const tinyxml2::XMLElement* frame = frames ? frames->FirstChildElement("key") : nullptr; frame;
             frame = frame->NextSiblingElement("key"))
            if (frame->GetText()) {
                names.frames.insert(frame->GetText());
                names.animations.insert(animationOfFrame(frame->GetText()));
            }
    }
}

void readArmatures(const fs::path& file, ShippedNames& names) {
    tinyxml2::XMLDocument document;
    if (document.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) return;
    const tinyxml2::XMLElement* armatures = document.RootElement()->FirstChildElement("armatures");
    for (const tinyxml2::XMLElement* armature = armatures ? armatures->FirstChildElement("armature")
                                                          : nullptr;
         armature; armature = armature->NextSiblingElement("armature"))
        if (const char* name = armature->Attribute("name")) names.armatures.insert(name);
}

} // namespace

// "T/T_anim0_0012" becomes "T_anim0_", while "T/T" becomes "T". The marker is looked for in the
// whole key, folder included, and the length test keeps the subtraction from wrapping round on a
// short name.
std::string animationOfFrame(const std::string& key) {
    std::size_t slash = key.rfind('/');
    std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
    if (key.find("_anim") != std::string::npos && name.size() >= 4) name.resize(name.size() - 4);
    return name;
}

ShippedNames ShippedNames::read(const fs::path& data) {
    ShippedNames names;
    std::error_code error;
    // With an error code the iterator does not throw: a missing folder or a failed step ends the
    // walk, keeping the names gathered so far.
    for (fs::recursive_directory_iterator it(data, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (path.extension() == ".plist") {
            readFrameList(path, names);
            // Entered both bare and with its folder, so "bg0.plist" and "bgs/bg0.plist" both
            // match.
            names.frameLists.insert(path.filename().string());
            names.frameLists.insert((path.parent_path().filename() / path.filename()).string());
        } else if (path.extension() == ".xml" && path.parent_path().filename() != "scenes") {
            readArmatures(path, names);
        }
    }
    return names;
}

} // namespace lint
