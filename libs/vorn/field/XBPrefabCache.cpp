/*
 * Keeps prefab definitions from XML files in one shared store, so that a prefab can be built by
 * name many times. Loading maps each prefabName to its element and keeps the parsed document; a
 * look-up returns a pointer into that document, which is good only until reset().
 */
#include "vorn/field/XBPrefabCache.h"

#include <tinyxml2.h>

#include "engine/core/Log.h"
#include "engine/core/Values.h"
#include "vorn/objects/XBSimpleWrapper.h"
#include "vorn/params/XBUtils.h"

namespace vorn {

XBPrefabCache* XBPrefabCache::sharedPrefabCache() {
    static XBPrefabCache cache;
    return &cache;
}

XBPrefabCache::XBPrefabCache()
    : prefabs(engine::Dictionary::create()), loadedFiles(engine::Dictionary::create()) {}

XBPrefabCache::~XBPrefabCache() = default;

void XBPrefabCache::loadPrefabsFromFile(const char* path) {
    std::string file = path ? path : "";
    if (loadedFiles->objectForKey(file)) {
        engine::log("WARNING: Prefabs Cache: prefabs file %@ already loaded!", file.c_str());
        return;
    }
    auto doc = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = XBUtils::loadXmlFile(file, *doc, "Prefabs Cache");
    if (!root) return;
    // Noted only after a successful parse, so a file that failed can be tried again.
    loadedFiles->setObject(engine::Bool::create(true), file);
    const tinyxml2::XMLElement* objects = root->FirstChildElement("objects");
    if (!objects) engine::log("Prefabs Cache: prefabs file %s has no objects", file.c_str());
    for (auto* prefab = objects ? objects->FirstChildElement() : nullptr; prefab;
         prefab = prefab->NextSiblingElement()) {
        const char* name = prefab->Attribute("prefabName");
        if (!name) {
            engine::log("Prefabs Cache: a prefab in %s has no prefabName", file.c_str());
            continue;
        }
        XBSimpleWrapper* holder = XBSimpleWrapper::create();
        holder->data = prefab;
        prefabs->setObject(holder, name);
    }
    // The document owns the elements; without this, the pointers stored above would dangle once
    // the function returns.
    documents_.push_back(std::move(doc));
}

const tinyxml2::XMLElement* XBPrefabCache::getPrefabByName(const char* name) const {
    auto* holder = dynamic_cast<XBSimpleWrapper*>(prefabs->objectForKey(name ? name : ""));
    return holder ? static_cast<const tinyxml2::XMLElement*>(holder->data) : nullptr;
}

void XBPrefabCache::reset() {
    // The entries go before the documents, so none is left pointing at a freed element.
    prefabs->removeAllObjects();
    loadedFiles->removeAllObjects();
    documents_.clear();
}

} // namespace vorn
