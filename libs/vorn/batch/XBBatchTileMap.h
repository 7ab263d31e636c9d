#pragma once

#include <string>

#include "engine/core/Array.h"
#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "vorn/objects/XBScriptClass.h"
#include "vorn/objects/XBScriptComponent.h"

namespace engine {
class Sprite;
}

namespace vorn {

class XBBatchNode;

// Places the tiles of one tile set into the XBBatchNode of the object whose
// idd is "layer", once, on its first frame: tile i goes to the grid cell
// "coordinates"[i] (columns right, rows up, cells of "tileW" x "tileH" scene
// units from the tile map's own object) and shows tile number "colors"[i] of
// the set "tileName" (frame "<tileName>/<tileName>_anim0_0007" for tile 7).
// Afterwards the arrays are dropped; the tiles stay in the batch.
//
// The tiles are drawn 1.25 times their cell apart and scaled to the
// profile's art (a hair over, so that neighbours overlap by a pixel).
// Missing arrays, a missing batch object or script, arrays of different
// lengths (the shorter count is placed) and tile frames missing from the
// atlas are logged, one line each, and the rest is placed.
class XBBatchTileMap : public XBScriptClass<XBBatchTileMap, XBScriptComponent> {
  public:
    static XBBatchTileMap* create();

    virtual engine::String* getLayer() const { return layer.get(); }
    virtual void setLayer(engine::String* value) { layer = value; }
    virtual engine::String* getTileName() const { return tileName.get(); }
    virtual void setTileName(engine::String* value) { tileName = value; }
    virtual int getTileW() const { return tileW; }
    virtual void setTileW(int value) { tileW = value; }
    virtual int getTileH() const { return tileH; }
    virtual void setTileH(int value) { tileH = value; }
    virtual float getScale() const { return scale; }
    virtual void setScale(float value) { scale = value; }
    virtual engine::Array* getCoordinates() const { return coordinates.get(); }
    virtual void setCoordinates(engine::Array* points) { coordinates = points; }
    virtual engine::Array* getColors() const { return colors.get(); }
    virtual void setColors(engine::Array* numbers) { colors = numbers; }

    void firstFrame() override;
    bool setPropertyByName(const char* name, XBProperty* property) override;

    // Places one tile and returns its sprite; none (logged) without a batch
    // or when the tile's frame is not in the atlas.
    engine::Sprite* addTile(int column, int row, int number);
    XBBatchNode* getBatch() const { return batch; }

    // The frame of tile `number` of tile set `set`.
    static std::string tileFrameName(const std::string& set, int number);
    // The scale of a tile sprite in a field of scale `worldScale` for the
    // display profile (tablet, HD) at the content scale factor.
    static float tileSpriteScale(float worldScale, bool tablet, bool hd, float contentScale);

  private:
    XBBatchTileMap() = default;

    XBBatchNode* findBatch() const;
    void placeTiles();

    engine::Ptr<engine::String> layer;
    engine::Ptr<engine::String> tileName;
    engine::Ptr<engine::Array> coordinates;
    engine::Ptr<engine::Array> colors;
    int tileH = 50;
    int tileW = 50;
    float scale = 1.0f;
    XBBatchNode* batch = nullptr;
};

} // namespace vorn
