#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Ptr.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace vorn {

// The process-wide store of prefab definitions: object elements of the scene
// format kept under their "prefabName". The parsed files stay in memory for
// the life of the process, since the stored elements point into them. A
// prefab name loaded again (from any file) replaces the earlier definition.
class XBPrefabCache {
  public:
    static XBPrefabCache* sharedPrefabCache();
    ~XBPrefabCache();

    // A file already loaded is a warning and changes nothing. A file that
    // cannot be read or parsed is one log line, and may be loaded again.
    void loadPrefabsFromFile(const char* path);
    const tinyxml2::XMLElement* getPrefabByName(const char* name) const;

    // Forgets every prefab and file (tests and tools).
    void reset();

  private:
    XBPrefabCache();

    engine::Ptr<engine::Dictionary> prefabs;
    engine::Ptr<engine::Dictionary> loadedFiles;
    std::vector<std::unique_ptr<tinyxml2::XMLDocument>> documents_;
};

} // namespace vorn
