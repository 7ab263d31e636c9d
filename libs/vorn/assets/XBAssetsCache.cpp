#include "vorn/assets/XBAssetsCache.h"

#include <algorithm>
#include <tinyxml2.h>

#include "engine/assets/Animation.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/FaultLog.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"
#include "vorn/params/XBPoint.h"
#include "vorn/params/XBProperty.h"
#include "vorn/params/XBUtils.h"

namespace vorn {
namespace {

constexpr std::string_view kAnimMarker = "_anim";
constexpr std::size_t kFrameNumberLength = 4;

bool isPoint(const engine::Object* value) { return dynamic_cast<const XBPoint*>(value) != nullptr; }

// A DX value is a point or a non-empty list of points; anything else (a
// list of numbers, say) cannot anchor.
bool holdsPoints(const XBProperty* property) {
    if (property->kind != XBProperty::KindObject) return false;
    if (isPoint(property->objectValue)) return true;
    auto* list = dynamic_cast<const engine::Array*>(property->objectValue);
    return list && !list->empty() && std::all_of(list->begin(), list->end(), isPoint);
}

// The points of a DX entry in frame order: the entry's list, or its single
// point as a one-element list.
std::vector<const XBPoint*> pointsOf(const XBProperty* entry) {
    std::vector<const XBPoint*> points;
    if (auto* single = dynamic_cast<XBPoint*>(entry->objectValue)) points.push_back(single);
    if (auto* list = dynamic_cast<engine::Array*>(entry->objectValue))
        for (engine::Object* item : *list)
            points.push_back(dynamic_cast<XBPoint*>(item));
    return points;
}

} // namespace

XBAssetsCache* XBAssetsCache::sharedAssetsCache() {
    static XBAssetsCache cache;
    return &cache;
}

std::string XBAssetsCache::animationNameForKey(std::string_view key) {
    std::size_t slash = key.rfind('/');
    std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
    if (key.find(kAnimMarker) == std::string_view::npos) return std::string(name);
    if (name.size() < kFrameNumberLength) {
        // Too short to end in a frame number: dropping four characters would run
        // past its start.
        engine::log("Assets Cache: frame key %s has no four-character frame number; taken whole",
                    std::string(key).c_str());
        return std::string(name);
    }
    return std::string(name.substr(0, name.size() - kFrameNumberLength));
}

std::string XBAssetsCache::animationNameForAsset(const std::string& asset, int id) {
    return asset + std::string(kAnimMarker) + std::to_string(id) + "_";
}

void XBAssetsCache::loadAnimationsDX(const char* file) {
    if (!dxData) {
        dxData = engine::Dictionary::create();
        loadedDXFiles = engine::Dictionary::create();
    }
    if (!file) return;
    if (loadedDXFiles->objectForKey(file)) {
        engine::log("WARNING: Assets Cache: dx file %@ already loaded!", file);
        return;
    }
    loadedDXFiles->setObject(engine::Bool::create(true), file);

    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = XBUtils::loadXmlFile(file, doc, "Assets Cache");
    // Something ahead of the root (a declaration, a comment) was logged by
    // the loader; the entries behind it are still good.
    if (!root && !doc.Error()) root = doc.RootElement();
    if (root) storeEntries(root, file);
}

void XBAssetsCache::storeEntries(const tinyxml2::XMLElement* root, const char* file) {
    engine::FaultLog faults("Assets Cache", file);
    const tinyxml2::XMLElement* entry = root->FirstChildElement("as");
    if (!entry) faults.add("no \"as\" entry");
    for (; entry; entry = entry->NextSiblingElement()) {
        const char* name = entry->Attribute("n");
        const char* mode = entry->Attribute("m");
        std::string line = " on line " + std::to_string(entry->GetLineNum());
        if (!name) {
            faults.add("an entry without \"n\"" + line);
            continue;
        }
        // Without "m" the entry reads as a single one, as any value but "1" would.
        if (!mode) faults.add("entry " + std::string(name) + " has no \"m\"" + line);
        bool perAnimation = mode && std::string_view(mode) == "1";
        const tinyxml2::XMLElement* child = entry->FirstChildElement();
        if (!child) faults.add("entry " + std::string(name) + " has no values" + line);
        XBProperty* last = nullptr;
        for (int index = 0; child; child = child->NextSiblingElement(), ++index) {
            XBProperty* value = XBProperty::create();
            XBUtils::extractDataFromParam(child, nullptr, value);
            if (!holdsPoints(value)) {
                faults.add("entry " + std::string(name) + ": value " + std::to_string(index) +
                           " is not a point or a list of points" + line);
                continue;
            }
            if (perAnimation)
                dxData->setObject(value, animationNameForAsset(name, index));
            else
                last = value;
        }
        if (last) dxData->setObject(last, name);
    }
}

void XBAssetsCache::loadAnimationsFromFile(const char* plist) {
    if (plist) loadAnimationsFromFileList({plist});
}

void XBAssetsCache::loadAnimationsFromFileList(const std::vector<std::string>& plists) {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFiles(plists);
    createAllAnimationsFromFiles(plists);
}

std::vector<std::string> XBAssetsCache::namesUpToNull(std::initializer_list<const char*> names) {
    std::vector<std::string> list;
    for (const char* name : names) {
        if (!name) break;
        list.emplace_back(name);
    }
    return list;
}

void XBAssetsCache::createAllAnimationsFromFiles(const std::vector<std::string>& plists) {
    // The keys of each atlas's "frames" dictionary, as the sprite-frame cache
    // read them when it added the frames: the file is parsed once. An atlas
    // it could not load (logged there) has no frames to group.
    std::vector<std::string> keys;
    for (const std::string& plist : plists) {
        engine::log("trying to load file %s ", plist.c_str());
        const std::vector<std::string>& names = engine::SpriteFrameCache::shared().frameNamesFromFile(plist);
        keys.insert(keys.end(), names.begin(), names.end());
    }
    std::sort(keys.begin(), keys.end());
    // A key listed by two atlases names one frame (the one loaded last): it
    // is shown once, not twice in a row.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    loadFramesFromArray(keys);
}

void XBAssetsCache::loadFramesFromArray(const std::vector<std::string>& sortedKeys) const {
    engine::SpriteFrameCache& frameCache = engine::SpriteFrameCache::shared();
    std::string current;
    engine::Vector<engine::SpriteFrame> group;
    bool open = false;
    for (const std::string& key : sortedKeys) {
        std::string name = animationNameForKey(key);
        if (!open || name != current) {
            if (open) closeGroup(current, group);
            group = {};
            open = true;
            current = std::move(name);
        }
        // A frame the sprite-frame cache could not load (logged there) is left out.
        group.pushBack(frameCache.spriteFrameByName(key));
    }
    if (open) closeGroup(current, group);
}

void XBAssetsCache::closeGroup(const std::string& name, engine::Vector<engine::SpriteFrame>& frames) const {
    if (frames.empty()) return;
    engine::Animation* animation = engine::Animation::create(std::move(frames), 0);
    std::vector<const XBPoint*> points;
    if (XBProperty* entry = getDXForAsset(name.c_str())) {
        points = pointsOf(entry);
        if (points.size() == 1 && animation->getFrameCount() > 1 &&
            dynamic_cast<XBPoint*>(entry->objectValue))
            engine::log("Assets Cache: dx entry %s holds one point for %zu frames; it anchors the first only",
                        name.c_str(), animation->getFrameCount());
    }
    for (std::size_t k = 0; k < animation->getFrameCount(); ++k) {
        engine::DXPair pair;
        if (k < points.size()) pair = {points[k]->x / 1000.0f, points[k]->y / 1000.0f};
        animation->getFrame(k)->setDXPair(pair);
    }
    engine::AnimationCache::shared().addAnimation(animation, name);
}

engine::Animation* XBAssetsCache::getAnimationByName(const char* name) const {
    return name ? engine::AnimationCache::shared().animationByName(name) : nullptr;
}

XBProperty* XBAssetsCache::getDXForAsset(const char* name) const {
    if (!dxData || !name) return nullptr;
    return dynamic_cast<XBProperty*>(dxData->objectForKey(name));
}

void XBAssetsCache::reset() {
    dxData.reset();
    loadedDXFiles.reset();
}

} // namespace vorn
