/*
 * Turns resource names into full paths and reads files whole. getFileData resolves a name through
 * fullPathForFilename, which tries the lookup's substitute before the name itself, both by way of
 * resolveInSearchPaths, and hands the path to readFile. The root, search paths and lookup are read
 * afresh on each search, so a change to them takes effect with the next call.
 */
#include "engine/assets/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Plist.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

bool isRegularFile(const fs::path& path) {
    // With an error_code the check gives false for a path it cannot examine, where the other
    // overload would throw.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

FileUtils& FileUtils::shared() {
    static FileUtils utils;
    return utils;
}

// Kept absolute, so that a path found here is found again when it is asked for
// by that name (frame lists name their textures by the path they came from).
void FileUtils::setResourceRoot(std::string root) {
    std::error_code error;
    // An empty root stays empty, so relative folders are then taken from the working directory. If
    // the path cannot be made absolute, it is kept as given.
    fs::path absolute = root.empty() ? fs::path() : fs::absolute(root, error);
    root_ = error ? std::move(root) : absolute.lexically_normal().string();
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }

void FileUtils::setFilenameLookupDictionary(std::map<std::string, std::string> lookup) {
    lookup_ = std::move(lookup);
}

void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& plistName) {
    Dictionary* root = dictionaryFromPlistFile(plistName);
    if (!root) return;
    Dictionary* filenames = root->dictionaryForKey("filenames");
    if (!filenames) {
        log("FileUtils: %s has no \"filenames\" dictionary", plistName.c_str());
        return;
    }
    // Built aside and put in place whole: names from an earlier lookup that are not in this plist
    // lose their mapping.
    std::map<std::string, std::string> lookup;
    for (const Dictionary::Entry& entry : *filenames)
        if (auto* shipped = dynamic_cast<String*>(entry.second)) lookup[entry.first] = shipped->str();
    setFilenameLookupDictionary(std::move(lookup));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    auto mapped = lookup_.find(name);
    if (mapped != lookup_.end()) {
        std::string found = resolveInSearchPaths(mapped->second);
        // A substitute that is not found falls through to the requested name.
        if (!found.empty()) return found;
    }
    return resolveInSearchPaths(name);
}

std::string FileUtils::resolveInSearchPaths(const std::string& name) const {
    fs::path requested(name);
    if (requested.is_absolute()) return isRegularFile(requested) ? name : std::string();

    fs::path root = root_.empty() ? fs::path() : fs::path(root_);
    auto candidate = [&](const std::string& folder) {
        fs::path base(folder);
        // With root /data, folder "hd" and name "a.png" the candidate is /data/hd/a.png; an
        // absolute folder leaves the root out.
        if (base.is_relative()) base = root / base;
        return base / requested;
    };
    if (searchPaths_.empty()) {
        fs::path path = candidate("");
        return isRegularFile(path) ? path.lexically_normal().string() : std::string();
    }
    for (const std::string& folder : searchPaths_) {
        fs::path path = candidate(folder);
        if (isRegularFile(path)) return path.lexically_normal().string();
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

// An empty file gives an empty string too, so the result alone does not tell it from a failure.
std::string FileUtils::getFileData(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log("FileUtils: file %s not found", name.c_str());
        return {};
    }
    return readFile(path);
}

std::string FileUtils::readFile(const std::string& path) {
    // Binary mode keeps the bytes as they are; text mode would translate line ends on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("FileUtils: cannot read %s", path.c_str());
        return {};
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void FileUtils::reset() {
    root_.clear();
    searchPaths_.clear();
    lookup_.clear();
}

} // namespace engine
