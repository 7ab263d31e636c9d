#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Vector.h"
#include "vorn/objects/XBScriptClass.h"
#include "vorn/objects/XBScriptComponent.h"

namespace engine {
class SpriteBatchNode;
}

namespace vorn {

class XBFireFly;

// Five fireflies ("firefly_01" … "firefly_05" of "firefly.plist", drawn in
// one batch of "firefly.pvr.ccz" on the scrolling layer) that drift up or
// down through the view, each setting off again from a new random spot of
// the view when it has crossed it. The world attaches one to the scenario's
// object at level start.
//
// Without the atlas there are no flies; a missing frame leaves its fly out;
// one log line each.
class XBFireFlyManager : public XBScriptClass<XBFireFlyManager, XBScriptComponent> {
  public:
    static constexpr int kFlyCount = 5;
    // Flies start and end this far outside the view.
    static constexpr float kMargin = 40;

    static XBFireFlyManager* create();
    ~XBFireFlyManager() override;

    void onStart() override;
    void onEnterFrame(float& dt) override;

    // A new course from a random spot of the view as it is now.
    void startFire(XBFireFly* fly);
    const engine::Vector<XBFireFly>& getFlies() const { return flies; }
    engine::SpriteBatchNode* getBatch() const { return batch.get(); }

  private:
    XBFireFlyManager() = default;

    bool createBatch();
    void addFly(int number);

    engine::Vector<XBFireFly> flies;
    engine::Ptr<engine::SpriteBatchNode> batch;
};

} // namespace vorn
