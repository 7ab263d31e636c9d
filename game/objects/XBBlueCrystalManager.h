#pragma once

#include <memory>
#include <vector>

#include "engine/core/Array.h"
#include "engine/core/Ptr.h"
#include "game/world/XBCrystalSparkle.h"
#include "vorn/objects/XBScriptClass.h"
#include "vorn/objects/XBScriptComponent.h"

namespace vorn {

class XBCrystalController;

// Makes every blue crystal of a level sparkle. The world attaches one to the
// first crystal it meets and hands it every crystal (that one included);
// the spots of a crystal follow its display's asset: "GBlueCrystal",
// "GBlueCrystal2" or any other.
class XBBlueCrystalManager : public XBScriptClass<XBBlueCrystalManager, XBScriptComponent>,
                             public XBCrystalSparkle {
  public:
    static XBBlueCrystalManager* create();
    ~XBBlueCrystalManager() override;

    void onStart() override;
    void onEnterFrame(float& dt) override;

    void addCrystal(XBGameObject* crystal) override;
    // The star spots for a crystal display's asset, in the order they play.
    engine::Array* spotsFor(const std::string& asset) const;
    // The controllers in the order the crystals were added.
    const std::vector<std::unique_ptr<XBCrystalController>>& getCrystals() const { return crystals; }

  private:
    XBBlueCrystalManager();

    engine::Ptr<engine::Array> crystalSpots;
    engine::Ptr<engine::Array> crystal2Spots;
    engine::Ptr<engine::Array> otherSpots;
    std::vector<std::unique_ptr<XBCrystalController>> crystals;
};

} // namespace vorn
