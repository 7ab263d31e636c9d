#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ptr.h"
#include "engine/core/Vector.h"

namespace engine {
class Animation;
class Dictionary;
class SpriteFrame;
} // namespace engine
namespace tinyxml2 {
class XMLElement;
} // namespace tinyxml2

namespace vorn {

class XBProperty;

// Turns the frame lists of texture atlases into named frame animations in
// the engine's animation cache, and gives their frames the anchor data (DX
// pairs) of the DX files loaded before.
//
// Frame keys name their animation: the part after the last "/", less its
// last four characters (the frame number) when the key contains "_anim".
// Keys are sorted byte-wise, so the frames of one animation come together in
// frame-number order.
//
// DX files: a root element whose first "as" child and every element after it
// are entries with a name "n" and a mode "m". With "m" = "1" the i-th child
// value is stored under n + "_anim" + i + "_"; otherwise the last child value
// is stored under n. Values are typed parameters: a point, or an array of
// points, in thousandths, x stored with its sign inverted.
class XBAssetsCache {
  public:
    static XBAssetsCache* sharedAssetsCache();

    // Loads a DX file once; a second load of the same name is a warning.
    void loadAnimationsDX(const char* file);
    // Adds the atlas's frames to the sprite-frame cache and builds its animations.
    void loadAnimationsFromFile(const char* plist);
    // The same for several atlases whose frames are grouped together, so one
    // animation may span them. Names after a null pointer are ignored, so the
    // null-terminated call form works too.
    template <class... Names> void loadAnimationsFromFiles(const char* first, Names... rest) {
        loadAnimationsFromFileList(namesUpToNull({first, rest...}));
    }
    void loadAnimationsFromFileList(const std::vector<std::string>& plists);

    // The animation cached under name, or null.
    engine::Animation* getAnimationByName(const char* name) const;
    // The DX entry under name, or null.
    XBProperty* getDXForAsset(const char* name) const;

    // The animation a frame key belongs to.
    static std::string animationNameForKey(std::string_view key);
    // The name of animation id of an asset: asset + "_anim" + id + "_".
    static std::string animationNameForAsset(const std::string& asset, int id);

    // Forgets every DX file (tests and tools; animations stay in the engine's cache).
    void reset();

  private:
    XBAssetsCache() = default;

    static std::vector<std::string> namesUpToNull(std::initializer_list<const char*> names);
    void createAllAnimationsFromFiles(const std::vector<std::string>& plists);
    void loadFramesFromArray(const std::vector<std::string>& sortedKeys) const;
    void closeGroup(const std::string& name, engine::Vector<engine::SpriteFrame>& frames) const;
    void storeEntries(const tinyxml2::XMLElement* root, const char* file);

    engine::Ptr<engine::Dictionary> dxData;
    engine::Ptr<engine::Dictionary> loadedDXFiles;
};

} // namespace vorn
