/*
 * Gives a game object a sprite batch that draws from one atlas. onStart needs textureFile and a
 * display by the time it runs; it lets loadAtlas fill batchNode and the frame cache, then hangs
 * the batch under the display. loadedFrameList ties loading to destruction: it is set only once
 * the list has yielded frames, and the destructor removes that list again.
 */
#include "vorn/batch/XBBatchNode.h"

#include <cstring>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/scene/SpriteBatchNode.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/params/XBProperty.h"

namespace vorn {

namespace {

// A missing object or uid gives an empty string, so the result can go straight to %s.
const char* uidOf(const XBGameObject* object) {
    return object && object->getUid() ? object->getUid()->getCString() : "";
}

// Holds the texture cache's load settings for a scope and puts them back.
class TextureSettingsScope {
  public:
    // The members capture the settings here and the destructor writes them back, so every return
    // path of loadAtlas restores them.
    TextureSettingsScope()
        : format(engine::TextureCache::shared().getDefaultPixelFormat()),
          premultiplied(engine::TextureCache::shared().getPvrImagesHavePremultipliedAlpha()) {}
    ~TextureSettingsScope() {
        engine::TextureCache::shared().setDefaultPixelFormat(format);
        engine::TextureCache::shared().setPvrImagesHavePremultipliedAlpha(premultiplied);
    }
    TextureSettingsScope(const TextureSettingsScope&) = delete;
    TextureSettingsScope& operator=(const TextureSettingsScope&) = delete;

  private:
    engine::PixelFormat format;
    bool premultiplied;
};

} // namespace

XBBatchNode* XBBatchNode::create() { return engine::autoreleased(new XBBatchNode()); }

XBBatchNode::~XBBatchNode() {
    if (!loadedFrameList.empty())
        engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(loadedFrameList);
}

bool XBBatchNode::setPropertyByName(const char* name, XBProperty* property) {
    if (XBScriptComponent::setPropertyByName(name, property)) return true;
    if (std::strcmp(name, "textureFile") != 0) return false;
    // A value that is not a string leaves the old file in place, yet the property still counts as
    // handled.
    if (auto* text = dynamic_cast<engine::String*>(property->objectValue)) setTextureFile(text);
    return true;
}

void XBBatchNode::onStart() {
    XBScriptComponent::onStart();
    // A second start keeps the existing batch instead of loading the atlas again.
    if (batchNode) return;
    if (!textureFile || textureFile->str().empty()) {
        engine::log("XBBatchNode: %s has no textureFile: no batch", uidOf(object));
        return;
    }
    if (!display) {
        engine::log("XBBatchNode: %s has no display: no batch", uidOf(object));
        return;
    }
    loadAtlas();
    if (!batchNode) return;
    display->addChild(batchNode.get());
    // A child's origin is its parent's bottom-left corner: at the display's
    // anchor, the batch's origin is the object's position, whatever the
    // size of the still the display shows.
    batchNode->setPosition(display->getAnchorPointInPoints());
    // Reached only with a batch in place; the early returns above leave the object where it was.
    object->setPosition(0, 0);
}

void XBBatchNode::loadAtlas() {
    TextureSettingsScope settings;
    engine::TextureCache::shared().setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    engine::TextureCache::shared().setPvrImagesHavePremultipliedAlpha(false);
    // The batch node logs a texture it cannot load.
    batchNode = engine::SpriteBatchNode::create(textureFile->str() + ".pvr");
    // loadedFrameList stays empty here, so the destructor has nothing to remove, and onStart
    // returns before touching the display.
    if (!batchNode) return;
    std::string frameList = textureFile->str() + ".plist";
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(frameList, batchNode->getTexture());
    if (engine::SpriteFrameCache::shared().frameNamesFromFile(frameList).empty()) {
        engine::log("XBBatchNode: %s lists no frames", frameList.c_str());
        return;
    }
    loadedFrameList = frameList;
}

} // namespace vorn
