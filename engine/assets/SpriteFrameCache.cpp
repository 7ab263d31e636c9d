/*
 * Turns frame-list plists into sprite frames held by name. A load goes through read, which takes a
 * prepared result or calls parse, and then addFrames, which finds the texture, fills the name map
 * and records in loadedPlists_ what the list added. That record, keyed by full path, stops a
 * second load and tells removal which names belong to the list. Preparing is optional and helps
 * only when it comes before the load.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <filesystem>
#include <optional>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A texture named by a plist lies beside it; a bare name found elsewhere on
// the search paths is the fallback.
std::string texturePathFor(const std::string& plistPath, const std::string& textureName) {
    std::filesystem::path beside = std::filesystem::path(plistPath).parent_path() / textureName;
    if (FileUtils::shared().isFileExist(beside.string())) return beside.string();
    return textureName;
}

// The folder is dropped because texturePathFor puts the plist's own back: "ui/menu.plist" gives
// "menu.png". Another ending stays, so "menu.v2" gives "menu.v2.png".
std::string defaultTextureName(const std::string& plist) {
    std::filesystem::path name = std::filesystem::path(plist).filename();
    if (name.extension() == ".plist") name.replace_extension();
    return name.string() + ".png";
}

} // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    if (std::optional<Parsed> parsed = read(plist)) addFrames(*parsed, texture);
}

void SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::string>& plists) {
    std::vector<Parsed> parsed;
    std::vector<std::string> textures;
    for (const std::string& plist : plists) {
        std::optional<Parsed> list = read(plist);
        if (!list) continue;
        textures.push_back(list->texturePath);
        parsed.push_back(std::move(*list));
    }
    // After this, addImage inside addFrames finds these textures cached; one that failed here is
    // tried again there, which logs the fault.
    TextureCache::shared().addImages(textures);
    // Both copies of a repeated plist were parsed before either was loaded, so the check in parse
    // let them through.
    for (const Parsed& list : parsed)
        if (!loadedPlists_.count(list.path)) addFrames(list, nullptr); // a plist named twice adds once
}

void SpriteFrameCache::prepareSpriteFramesWithFiles(const std::vector<std::string>& plists) {
    std::vector<std::string> textures;
    for (const std::string& plist : plists) {
        if (prepared_.count(plist)) continue;
        std::optional<Parsed> parsed = parse(plist);
        if (parsed) textures.push_back(parsed->texturePath);
        // A failed parse is stored too, as an empty optional, so neither a second preparation nor
        // the next read parses it again.
        prepared_.emplace(plist, std::move(parsed));
    }
    TextureCache::shared().decodeAhead(textures);
}

std::optional<SpriteFrameCache::Parsed> SpriteFrameCache::read(const std::string& plist) {
    auto found = prepared_.find(plist);
    if (found == prepared_.end()) return parse(plist);
    std::optional<Parsed> parsed = std::move(found->second);
    // A prepared result serves one load; after that the plist is parsed from its file again.
    prepared_.erase(found);
    if (parsed && loadedPlists_.count(parsed->path)) return std::nullopt; // loaded since
    return parsed;
}

std::optional<SpriteFrameCache::Parsed> SpriteFrameCache::parse(const std::string& plist) const {
    std::string path = FileUtils::shared().fullPathForFilename(plist);
    if (path.empty()) {
        log("SpriteFrameCache: frame list %s not found", plist.c_str());
        return std::nullopt;
    }
    if (loadedPlists_.count(path)) return std::nullopt;
    Parsed parsed{plist, path, {}, {}};
    Dictionary* dict = dictionaryFromPlistFile(path);
    if (!dict || !readFrameList(*dict, plist, parsed.list)) return std::nullopt;
    std::string textureName =
        parsed.list.textureFileName.empty() ? defaultTextureName(plist) : parsed.list.textureFileName;
    parsed.texturePath = texturePathFor(path, textureName);
    return parsed;
}

void SpriteFrameCache::addFrames(const Parsed& parsed, Texture* texture) {
    if (!texture) {
        texture = TextureCache::shared().addImage(parsed.texturePath);
        if (!texture) {
            log("SpriteFrameCache: no texture for %s, its frames are not added", parsed.plist.c_str());
            // Leaving before loadedPlists_ gets an entry lets a later call try this plist again.
            return;
        }
    }
    // Creates the entry even for a list without frames, which marks the plist as loaded.
    LoadedPlist& loaded = loadedPlists_[parsed.path];
    auto& added = loaded.added;
    for (const FrameListEntry& entry : parsed.list.frames) {
        SpriteFrame* frame =
            SpriteFrame::create(texture, entry.rect, entry.rotated, entry.offset, entry.originalSize);
        addSpriteFrame(frame, entry.name);
        loaded.frameNames.push_back(entry.name);
        added.emplace_back(entry.name, frame);
        // Aliases share the one frame object, so a DXPair set through one name shows under the
        // others.
        for (const std::string& alias : entry.aliases) {
            addSpriteFrame(frame, alias);
            added.emplace_back(alias, frame);
        }
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto loaded = loadedPlists_.find(FileUtils::shared().fullPathForFilename(plist));
    if (loaded == loadedPlists_.end()) return;
    for (const auto& [name, frame] : loaded->second.added) {
        auto found = frames_.find(name);
        // If list A added "hero" and list B replaced it, removing A leaves B's frame. Comparing
        // pointers works because `added` keeps A's frame alive, so its address cannot be reused.
        if (found != frames_.end() && found->second.get() == frame.get()) frames_.erase(found);
    }
    loadedPlists_.erase(loaded);
}

const std::vector<std::string>& SpriteFrameCache::frameNamesFromFile(const std::string& plist) const {
    static const std::vector<std::string> none;
    auto loaded = loadedPlists_.find(FileUtils::shared().fullPathForFilename(plist));
    return loaded == loadedPlists_.end() ? none : loaded->second.frameNames;
}

// The plist stays marked as loaded, so loading it again does not bring the name back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeAllSpriteFrames() {
    std::unordered_map<std::string, Ptr<SpriteFrame>> removed;
    // The swapped-out frames live until the return, when the members are already empty.
    removed.swap(frames_);
    loadedPlists_.clear();
    prepared_.clear();
}

} // namespace engine
