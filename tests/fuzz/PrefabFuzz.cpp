// Prefab files: loaded into the prefab cache, then every prefab they name
// built into a field with physics and run for a few frames.

#include <string>
#include <vector>

#include <tinyxml2.h>

#include "FieldSupport.h"
#include "FuzzSupport.h"
#include "vorn/field/XBPrefabCache.h"

namespace {

// The prefab names the file gives, in order (the cache keeps no list).
std::vector<std::string> prefabNames(std::string_view bytes) {
    std::vector<std::string> names;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return names;
    const tinyxml2::XMLElement* objects = doc.RootElement()->FirstChildElement("objects");
    for (auto* prefab = objects ? objects->FirstChildElement() : nullptr; prefab;
         prefab = prefab->NextSiblingElement())
        if (const char* name = prefab->Attribute("prefabName")) names.push_back(name);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    fuzz::headless();
    std::string_view bytes = fuzz::bytesOf(data, size);
    vorn::XBPrefabCache* cache = vorn::XBPrefabCache::sharedPrefabCache();
    cache->reset();
    cache->loadPrefabsFromFile(fuzz::ScratchFolder::shared().write("prefabs.xml", bytes).c_str());
    vorn::XBGameField* field = fuzz::fieldWithPhysics();
    float x = 0;
    for (const std::string& name : prefabNames(bytes))
        field->createPrefabByName(name.c_str(), x += 10, 20);
    fuzz::runFrames(field, 3);
    cache->reset();
    fuzz::drainPool();
    return 0;
}
