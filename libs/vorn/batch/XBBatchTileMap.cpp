/*
 * Fills another object's sprite batch with the tiles of a grid. Properties arrive first through
 * setPropertyByName; firstFrame then looks up the batch script by the layer's idd, and placeTiles
 * pairs the two arrays index by index and hands each pair to addTile. The XBBatchNode must have
 * started by then, since addTile takes its batch node anew for each tile and places nothing
 * without one. Grid cells become positions through the art spacing, the object's position and the
 * field's world scale.
 */
#include "vorn/batch/XBBatchTileMap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "vorn/batch/XBBatchNode.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/params/XBPoint.h"
#include "vorn/params/XBProperty.h"

namespace vorn {

namespace {

// Tiles are drawn this much closer than their art's size...
constexpr double kArtSpacing = 0.8;
// ...and a hair larger, so that neighbours overlap.
constexpr double kOverlap = 1.01;

const char* textOf(const engine::String* text) { return text ? text->getCString() : ""; }

engine::Array* arrayOf(const XBProperty* property) {
    return dynamic_cast<engine::Array*>(property->objectValue);
}

engine::String* stringOf(const XBProperty* property) {
    return dynamic_cast<engine::String*>(property->objectValue);
}

} // namespace

XBBatchTileMap* XBBatchTileMap::create() { return engine::autoreleased(new XBBatchTileMap()); }

// The base class gets the first chance at a name. A known name returns true even when its value
// has the wrong type; the member then keeps what it had, such as 50 for tileW.
bool XBBatchTileMap::setPropertyByName(const char* name, XBProperty* property) {
    if (XBScriptComponent::setPropertyByName(name, property)) return true;
    if (std::strcmp(name, "layer") == 0) {
        if (engine::String* text = stringOf(property)) setLayer(text);
    } else if (std::strcmp(name, "tileName") == 0) {
        if (engine::String* text = stringOf(property)) setTileName(text);
    } else if (std::strcmp(name, "tileW") == 0) {
        if (auto value = property->asInt()) setTileW(*value);
    } else if (std::strcmp(name, "tileH") == 0) {
        if (auto value = property->asInt()) setTileH(*value);
    } else if (std::strcmp(name, "scale") == 0) {
        if (auto value = property->asNumber()) setScale(*value);
    } else if (std::strcmp(name, "coordinates") == 0) {
        if (engine::Array* points = arrayOf(property)) setCoordinates(points);
    } else if (std::strcmp(name, "colors") == 0) {
        if (engine::Array* numbers = arrayOf(property)) setColors(numbers);
    } else {
        return false;
    }
    return true;
}

std::string XBBatchTileMap::tileFrameName(const std::string& set, int number) {
    // The suffix has seven fixed characters and at least four digits, so 16 bytes hold numbers of
    // up to eight digits; snprintf cuts off longer ones. Set "rock" and number 12 give
    // "rock/rock_anim0_0012".
    char frame[16];
    std::snprintf(frame, sizeof frame, "_anim0_%04d", number);
    return set + "/" + set + frame;
}

float XBBatchTileMap::tileSpriteScale(float worldScale, bool tablet, bool hd, float contentScale) {
    // The content scale is measured against 2.0 for tablet or HD and 1.5 otherwise. At world scale
    // 1, a phone factor of 1.5 gives profile 1 and a sprite scale of 1 / 0.8 * 1.01 = 1.2625; a
    // tablet factor of 2 gives the same.
    double profile = contentScale / (tablet || hd ? 2.0 : 1.5);
    return static_cast<float>(worldScale * profile / kArtSpacing * kOverlap);
}

void XBBatchTileMap::firstFrame() {
    XBScriptComponent::firstFrame();
    batch = findBatch();
    if (batch) placeTiles();
    // Both arrays are released even when no batch was found, so tiles added later have to come
    // through addTile.
    coordinates = nullptr;
    colors = nullptr;
}

XBBatchNode* XBBatchTileMap::findBatch() const {
    // Without a field or a layer name the lookup is skipped and ends in the same log line as an
    // unknown idd.
    XBGameObject* holder = field && layer ? field->findObjectByIDD(layer->getCString()) : nullptr;
    if (!holder) {
        engine::log("XBBatchTileMap: no batch object %s: no tiles", textOf(layer.get()));
        return nullptr;
    }
    auto* found = holder->componentByClass<XBBatchNode>();
    if (!found) engine::log("XBBatchTileMap: %s has no XBBatchNode: no tiles", textOf(layer.get()));
    return found;
}

void XBBatchTileMap::placeTiles() {
    if (!coordinates || !colors) {
        engine::log("XBBatchTileMap: tile map of %s without %s: no tiles", textOf(tileName.get()),
                    coordinates ? "colors" : "coordinates");
        return;
    }
    // The shorter array sets the limit, so neither is read past its end: 10 coordinates and 8
    // colors place 8 tiles.
    std::size_t count = std::min(coordinates->count(), colors->count());
    if (coordinates->count() != colors->count())
        engine::log("XBBatchTileMap: %zu coordinates and %zu colors: %zu tiles placed", coordinates->count(),
                    colors->count(), count);
    for (std::size_t i = 0; i < count; ++i) {
        auto* cell = dynamic_cast<XBPoint*>(coordinates->objectAtIndex(i));
        auto* number = dynamic_cast<engine::Integer*>(colors->objectAtIndex(i));
        if (!cell || !number) {
            engine::log("XBBatchTileMap: tile %zu is not a point and a number: skipped", i);
            // Only this index is dropped; later coordinates still meet their own colors.
            continue;
        }
        // The cast drops fractions towards zero, so a point at 2.7 lands in column 2.
        addTile(static_cast<int>(cell->x), static_cast<int>(cell->y), number->getValue());
    }
}

engine::Sprite* XBBatchTileMap::addTile(int column, int row, int number) {
    engine::SpriteBatchNode* node = batch ? batch->getBatchNode() : nullptr;
    if (!node) {
        engine::log("XBBatchTileMap: no batch to place tile %d in", number);
        return nullptr;
    }
    std::string frameName = tileFrameName(textOf(tileName.get()), number);
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().spriteFrameByName(frameName);
    if (!frame) {
        engine::log("XBBatchTileMap: tile frame %s is not in the atlas", frameName.c_str());
        return nullptr;
    }
    engine::Sprite* tile = engine::Sprite::createWithSpriteFrame(frame);
    // Anchored at its top left corner, the tile hangs down and to the right from the position set
    // below.
    tile->setAnchorPoint(engine::Point(0, 1));
    node->addChild(tile);
    float s = field ? field->getWorldScale() : 1.0f;
    // The two uses of s cancel, which leaves 1 / 0.8 = 1.25 whatever the world scale is, as long
    // as it is not zero. This replaces any "scale" property before the position is worked out.
    scale = static_cast<float>((1.0 / s) * s / kArtSpacing);
    const XBGameManager* manager = XBGameManager::sharedGameManager();
    tile->setScale(tileSpriteScale(s, manager->isTablet, manager->isHD,
                                   engine::Director::shared().getContentScaleFactor()));
    // With column 2, tileW 50, the object at x 10 and a world scale of 2, x becomes (100 * 1.25 +
    // 10) * 2 = 270.
    tile->setPosition((static_cast<float>(column * tileW) * scale + object->px()) * s,
                      (static_cast<float>(row * tileH) * scale + object->py()) * s);
    return tile;
}

} // namespace vorn
