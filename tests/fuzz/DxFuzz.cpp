// DX files (the anchor points of an asset's frames): loaded into the assets
// cache and every entry they name looked up.

#include <string>

#include <tinyxml2.h>

#include "FuzzSupport.h"
#include "vorn/assets/XBAssetsCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::string_view bytes = fuzz::bytesOf(data, size);
    vorn::XBAssetsCache* cache = vorn::XBAssetsCache::sharedAssetsCache();
    cache->reset();
    cache->loadAnimationsDX(fuzz::ScratchFolder::shared().write("assets.xml", bytes).c_str());
    tinyxml2::XMLDocument doc;
    if (doc.Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS && doc.RootElement())
        for (auto* entry = doc.RootElement()->FirstChildElement(); entry; entry = entry->NextSiblingElement())
            if (const char* name = entry->Attribute("n")) {
                cache->getDXForAsset(name);
                cache->getDXForAsset(vorn::XBAssetsCache::animationNameForAsset(name, 0).c_str());
            }
    cache->reset();
    fuzz::drainPool();
    return 0;
}
