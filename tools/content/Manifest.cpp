/*
 * Reads the manifest statement by statement and looks up what each one names under the data
 * folder, by file existence or by parsing the plist or XML file that should hold it. Paths of
 * files, atlases and armature files are first spread over the folders of their group, so one
 * statement can stand for up to four lookups. A failed lookup is reported against its line and the
 * loop goes on, so a single run lists all that is missing.
 */
#include "Manifest.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Source.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// "game/common" -> the file in every folder of its group.
std::vector<fs::path> inEveryProfile(const std::string& path) {
    static const std::map<std::string, std::vector<std::string>> kGroups = {
        {"game", {"gameassets/small", "gameassets/medium", "gameassets/big"}},
        {"ui", {"iphone", "iphone-hd", "ipad", "ipad-hd"}},
        {"phone", {"iphone", "iphone-hd"}},
        {"tablet", {"ipad", "ipad-hd"}},
        {"menubg", {"ui-bgs/iphone", "ui-bgs/iphone-hd", "ui-bgs/ipad-hd"}},
    };
    // A path without a slash is returned as it is, even one that equals a group's name: substr(0,
    // npos) is the whole path, so the lookup alone would match it.
    std::size_t slash = path.find('/');
    auto group = kGroups.find(path.substr(0, slash));
    if (slash == std::string::npos || group == kGroups.end()) return {path};
    std::vector<fs::path> paths;
    // Just the first folder is replaced: "phone/a/b.png" gives "iphone/a/b.png" and
    // "iphone-hd/a/b.png".
    for (const std::string& folder : group->second)
        paths.push_back(fs::path(folder) / path.substr(slash + 1));
    return paths;
}

// The frame names of an atlas, or of its numbered pages (NAME0.plist, NAME1.plist, …).
std::set<std::string> framesOf(const fs::path& data, const fs::path& atlas) {
    std::set<std::string> names;
    // Tells whether the plist could be loaded, not whether it held frames; the page loop below
    // ends on this result.
    auto read = [&](const fs::path& plist) {
        tinyxml2::XMLDocument document;
        if (document.LoadFile((data / plist).c_str()) != tinyxml2::XML_SUCCESS) return false;
        const tinyxml2::XMLElement* dict =
            document.RootElement() ? document.RootElement()->FirstChildElement("dict") : nullptr;
        for (const tinyxml2::XMLElement* key = dict ? dict->FirstChildElement("key") : nullptr; key;
             key = key->NextSiblingElement("key")) {
            // In a plist a key and its value are siblings, so the frames are in the next "dict"
            // after the "frames" key, and that dict's own keys are the frame names.
            if (!key->GetText() || std::strcmp(key->GetText(), "frames") != 0) continue;
            const tinyxml2::XMLElement* frames = key->NextSiblingElement("dict");
            for (const tinyxml2::XMLElement* name = frames ? frames->FirstChildElement("key") : nullptr; name;
                 name = name->NextSiblingElement("key"))
                if (name->GetText()) names.insert(name->GetText());
        }
        return true;
    };
    // Numbered pages are tried only when the plain plist does not load, from 0 up to the first
    // gap: with pages 0 and 2, page 2 is not read. With no plist at all the set stays empty, and
    // the caller reports the frames as missing.
    if (!read(atlas.string() + ".plist"))
        for (int page = 0; read(atlas.string() + std::to_string(page) + ".plist"); ++page) {
        }
    return names;
}

// Counts the names that are the prefix plus exactly four characters, after dropping folders. For
// "frog" and "1" the prefix "frog_anim1_" has 11 characters, so "x/frog_anim1_0001" counts and
// "frog_anim1_0001.png" does not. The four characters need not be digits, and gaps in the
// numbering go unnoticed.
int framesOfAnimation(const std::set<std::string>& names, const std::string& asset,
                      const std::string& index) {
    std::string prefix = asset + "_anim" + index + "_";
    int count = 0;
    for (const std::string& name : names) {
        std::string base = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
        if (base.size() == prefix.size() + 4 && base.compare(0, prefix.size(), prefix) == 0) ++count;
    }
    return count;
}

// The movements' count and movement 0's raw duration of armature `name`, or -1, -1.
std::pair<int, int> movementsOf(const fs::path& file, const std::string& name) {
    tinyxml2::XMLDocument document;
    if (document.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) return {-1, -1};
    const tinyxml2::XMLElement* animations = document.RootElement()->FirstChildElement("animations");
    for (const tinyxml2::XMLElement* animation = animations ? animations->FirstChildElement("animation")
                                                            : nullptr;
         animation; animation = animation->NextSiblingElement("animation")) {
        // A missing name counts as "", since comparing a string with a null pointer is undefined.
        if (name != (animation->Attribute("name") ? animation->Attribute("name") : "")) continue;
        // An armature without movements gives 0 and -1, so it fails even a demand for 0 frames. A
        // movement without "dr" counts as 1 frame long.
        int count = 0, first = -1;
        for (const tinyxml2::XMLElement* mov = animation->FirstChildElement("mov"); mov;
             mov = mov->NextSiblingElement("mov"), ++count)
            if (count == 0) first = mov->IntAttribute("dr", 1);
        return {count, first};
    }
    return {-1, -1};
}

// Looks at the direct children of "objects" whatever their element name. An unreadable file gives
// the same false as an absent prefab.
bool hasPrefab(const fs::path& file, const std::string& name) {
    tinyxml2::XMLDocument document;
    if (document.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) return false;
    const tinyxml2::XMLElement* objects = document.RootElement()->FirstChildElement("objects");
    for (const tinyxml2::XMLElement* prefab = objects ? objects->FirstChildElement() : nullptr; prefab;
         prefab = prefab->NextSiblingElement())
        if (name == (prefab->Attribute("prefabName") ? prefab->Attribute("prefabName") : "")) return true;
    return false;
}

} // namespace

bool checkManifest(const fs::path& manifestPath, const fs::path& data) {
    Source manifest;
    if (!manifest.read(manifestPath)) return false;
    bool ok = true;
    auto missing = [&](const SourceLine& line, const std::string& what) { ok = manifest.fail(line, what); };
    for (const SourceLine& line : manifest.lines()) {
        const std::vector<std::string>& w = line.words;
        // Relies on each line having at least one word.
        const std::string& kind = w[0];
        // The word count is part of the match here and below: a known kind with the wrong number
        // of words falls through to the last branch and is reported as no statement.
        if (kind == "sound" && w.size() == 2) {
            if (!fs::exists(data / "sounds" / (w[1] + ".mp3"))) missing(line, "no sounds/" + w[1] + ".mp3");
        } else if (kind == "file" && w.size() >= 2) {
            // A name with spaces arrives as several words and is joined again with single spaces.
            std::string file = w[1];
            for (std::size_t i = 2; i < w.size(); ++i)
                file += " " + w[i];
            for (const fs::path& path : inEveryProfile(file))
                if (!fs::exists(data / path)) missing(line, "no " + path.string());
        } else if ((kind == "anim" && w.size() == 5) || (kind == "still" && w.size() == 3)) {
            for (const fs::path& atlas : inEveryProfile(w[1])) {
                std::set<std::string> names = framesOf(data, atlas);
                if (kind == "still" && !names.count(w[2]))
                    missing(line, atlas.string() + " has no frame " + w[2]);
                if (kind == "anim") {
                    // The wanted count is a minimum, so extra frames pass.
                    int frames = framesOfAnimation(names, w[2], w[3]), wanted = std::stoi(w[4]);
                    if (frames < wanted)
                        missing(line, atlas.string() + ": " + w[2] + "_anim" + w[3] + "_ has " +
                                          std::to_string(frames) + " frames, not " + w[4]);
                }
            }
        } else if (kind == "prefab" && w.size() >= 3) {
            std::string name = w[2];
            for (std::size_t i = 3; i < w.size(); ++i)
                name += " " + w[i];
            if (!hasPrefab(data / "scenes" / w[1], name))
                missing(line, "no prefab \"" + name + "\" in scenes/" + w[1]);
        } else if (kind == "armature" && w.size() == 5) {
            for (const fs::path& file : inEveryProfile(w[1])) {
                auto [count, duration] = movementsOf(data / file, w[2]);
                // Both numbers are minimums. For 3 movements and 20 frames, an armature with 4
                // movements whose first lasts 18 frames is reported. The -1, -1 of an unreadable
                // file or unknown armature fails any demand of 0 or more.
                if (count < std::stoi(w[3]) || duration < std::stoi(w[4]))
                    missing(line, file.string() + ": armature " + w[2] + " has " + std::to_string(count) +
                                      " movements, the first " + std::to_string(duration) + " frames");
            }
        } else {
            missing(line, "not a manifest statement");
        }
    }
    return ok;
}

} // namespace content
