#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "vorn/objects/XBScriptClass.h"
#include "vorn/objects/XBScriptComponent.h"

namespace engine {
class SpriteBatchNode;
}

namespace vorn {

// Loads one texture atlas ("<textureFile>.pvr" with its frame list
// "<textureFile>.plist") into a sprite batch node hung under its object's
// display, so that many small pictures of that atlas (the tiles of an
// XBBatchTileMap) draw in one call. The object moves to (0, 0) and the batch
// sits at the display's anchor, so that the batch's origin is the level's:
// the batch covers the level in the display's layer.
//
// The atlas loads as 16-bit RGBA without premultiplied alpha; the texture
// cache's settings are put back afterwards, so pictures loaded later keep
// the settings their scene chose. The frames of the atlas leave the frame
// cache with the script.
//
// Without "textureFile", with an atlas that cannot be loaded or an object
// without a display there is no batch: one log line, and tile maps that
// draw into it place nothing.
class XBBatchNode : public XBScriptClass<XBBatchNode, XBScriptComponent> {
  public:
    static XBBatchNode* create();
    ~XBBatchNode() override;

    virtual engine::String* getTextureFile() const { return textureFile.get(); }
    virtual void setTextureFile(engine::String* file) { textureFile = file; }
    // None before the script starts or when the atlas could not be loaded.
    engine::SpriteBatchNode* getBatchNode() const { return batchNode.get(); }

    void onStart() override;
    // "textureFile" (string).
    bool setPropertyByName(const char* name, XBProperty* property) override;

  private:
    XBBatchNode() = default;

    void loadAtlas();

    engine::Ptr<engine::SpriteBatchNode> batchNode;
    engine::Ptr<engine::String> textureFile;
    // The frame list this script added to the frame cache.
    std::string loadedFrameList;
};

} // namespace vorn
