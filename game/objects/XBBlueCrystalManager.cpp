/*
 * Gives each crystal passed to addCrystal its own controller and steps them in the order they were
 * added, once a frame. The star spots sit in three lists that the manager holds and its
 * controllers share, chosen by the asset name of the crystal's display. Stepping begins after
 * onStart has asked for updates, but crystals may be added earlier.
 */
#include "game/objects/XBBlueCrystalManager.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "game/objects/XBCrystalController.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/params/XBPoint.h"

namespace vorn {

namespace {

engine::Array* spotArray(std::initializer_list<std::pair<float, float>> spots) {
    engine::Array* points = engine::Array::create();
    for (const auto& [x, y] : spots)
        points->addObject(XBPoint::nodeX(x, y));
    return points;
}

} // namespace

// The spots are there before the start: the world hands over crystals as it
// meets them.
XBBlueCrystalManager::XBBlueCrystalManager()
    : crystalSpots(spotArray({{-46, 51}, {19, 42}, {56, 66}, {-15, 92}})),
      crystal2Spots(spotArray({{-15, 41}, {25, 72}, {-5, 102}, {-35, 62}, {40, 61}})),
      otherSpots(spotArray({{42, 62}, {-37, 22}, {-30, 57}})) {}

// Placed here because deleting the controllers through unique_ptr needs the full
// XBCrystalController type, which the header just declares.
XBBlueCrystalManager::~XBBlueCrystalManager() = default;

XBBlueCrystalManager* XBBlueCrystalManager::create() {
    return engine::autoreleased(new XBBlueCrystalManager());
}

void XBBlueCrystalManager::onStart() {
    XBScriptComponent::onStart();
    object->setDoUpdate(true);
}

engine::Array* XBBlueCrystalManager::spotsFor(const std::string& asset) const {
    if (asset == "GBlueCrystal") return crystalSpots.get();
    if (asset == "GBlueCrystal2") return crystal2Spots.get();
    return otherSpots.get();
}

void XBBlueCrystalManager::addCrystal(XBGameObject* crystal) {
    XBMovicDisplay* shown = crystal->getMDisplay();
    // Without a field the scale falls back to 1. It is read once per crystal, so a later change of
    // world scale isn't passed on from here.
    float scale = field ? field->getWorldScale() : 1.0f;
    crystals.push_back(std::make_unique<XBCrystalController>(
        crystal, spotsFor(shown ? shown->getMainDisplayName() : ""), scale));
}

void XBBlueCrystalManager::onEnterFrame(float& dt) {
    for (const auto& crystal : crystals)
        crystal->step(dt);
}

} // namespace vorn
