/*
 * Turns a script name from level data into a new component through a compile-time table, and
 * supplies the world with parts built from game classes. create searches the table row by row,
 * while keys exposes names copied from that same table, so the two can't disagree. install hands
 * over the one gameParts object, whose overrides either lead back to create or attach a game
 * script to the object they are given.
 */
#include "game/XBGameScripts.h"

#include <array>
#include <cstring>

#include "game/objects/XBAnt.h"
#include "game/objects/XBAntBullet.h"
#include "game/objects/XBBlob.h"
#include "game/objects/XBBlobWaypoint.h"
#include "game/objects/XBBlueCrystalManager.h"
#include "game/objects/XBBounceMushroom.h"
#include "game/objects/XBBranchF.h"
#include "game/objects/XBBrokenBridge.h"
#include "game/objects/XBCagedBlob.h"
#include "game/objects/XBCatchingFlower.h"
#include "game/objects/XBFireFlyManager.h"
#include "game/objects/XBFlipPlatform.h"
#include "game/objects/XBFrog.h"
#include "game/objects/XBHidingSpike.h"
#include "game/objects/XBInGameTip.h"
#include "game/objects/XBLizard.h"
#include "game/objects/XBShowTip.h"
#include "game/ui/XBGameUIController.h"
#include "game/ui/XBOptionsController.h"
#include "game/world/XBDoor.h"
#include "game/world/XBScenario.h"
#include "game/world/XBWorldParts.h"
#include "game/world/XBWumpoController.h"
#include "game/world/XBWumpoDisplay.h"
#include "vorn/batch/XBBatchNode.h"
#include "vorn/batch/XBBatchTileMap.h"

namespace vorn {

namespace {

using Maker = XBScriptComponent* (*)();

// Gives the differing create functions one signature: the conversion to XBScriptComponent* happens
// in here, so one array can hold a plain function pointer for every class.
template <class T> XBScriptComponent* make() { return T::create(); }

struct Entry {
    const char* key;
    Maker maker;
};

// The row count is part of the type and must change with the rows. A count too low fails to
// compile; one too high leaves an entry with a null key, which create would pass to strcmp.
constexpr std::array<Entry, 23> kTable{{
    {"XBBlob", make<XBBlob>},
    {"XBOptionsController", make<XBOptionsController>},
    {"XBWumpoController", make<XBWumpoController>},
    {"XBWumpeDisplay", make<XBWumpoDisplay>},
    {"XBScenario", make<XBScenario>},
    {"XBGameUIController", make<XBGameUIController>},
    {"XBInGameTip", make<XBInGameTip>},
    {"XBDoor", make<XBDoor>},
    {"XBCagedBlob", make<XBCagedBlob>},
    {"XBBlobWaypoint", make<XBBlobWaypoint>},
    {"XBFrog", make<XBFrog>},
    {"XBAnt", make<XBAnt>},
    {"XBLizard", make<XBLizard>},
    {"XBBounceMushroom", make<XBBounceMushroom>},
    {"XBBrokenBridge", make<XBBrokenBridge>},
    {"XBAntBullet", make<XBAntBullet>},
    {"XBCatchingFlower", make<XBCatchingFlower>},
    {"XBBranchF", make<XBBranchF>},
    {"XBBatchNode", make<XBBatchNode>},
    {"XBBatchTileMap", make<XBBatchTileMap>},
    {"XBHidingSpike", make<XBHidingSpike>},
    {"XBFlipPlatform", make<XBFlipPlatform>},
    {"XBShowTip", make<XBShowTip>},
}};

constexpr std::array<const char*, kTable.size()> keyList() {
    std::array<const char*, kTable.size()> names{};
    for (std::size_t i = 0; i < kTable.size(); ++i)
        names[i] = kTable[i].key;
    return names;
}

// Has static storage, so the span from keys stays valid after the call returns.
constexpr auto kKeys = keyList();

class XBGameParts : public XBWorldParts {
  public:
    XBScriptComponent* createScript(const char* name) override { return XBGameScripts::create(name); }
    XBHud* attachHud(XBGameObject* hud) override {
        XBGameUIController* controller = XBGameUIController::create();
        hud->createScript2(controller);
        return controller;
    }
    void attachFireFlies(XBGameObject* holder) override { holder->createScript2(XBFireFlyManager::create()); }
    // The manager is attached as a script so that it gets frames, and also returned so that the
    // caller can add crystals to it.
    XBCrystalSparkle* attachCrystalSparkle(XBGameObject* firstCrystal) override {
        XBBlueCrystalManager* manager = XBBlueCrystalManager::create();
        firstCrystal->createScript2(manager);
        return manager;
    }
};

XBGameParts gameParts;

} // namespace

XBScriptComponent* XBGameScripts::create(const char* name) {
    // strcmp must not be given null. The match below is exact and case-sensitive, so "xbant" finds
    // nothing.
    if (!name) return nullptr;
    for (const Entry& entry : kTable)
        if (std::strcmp(entry.key, name) == 0) return entry.maker();
    return nullptr;
}

std::span<const char* const> XBGameScripts::keys() { return kKeys; }

void XBGameScripts::install() { XBWorldParts::install(&gameParts); }

} // namespace vorn
