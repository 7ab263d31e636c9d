#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace vorn {

// The node that shows a game object, and the free-standing one-shot effect
// animations. This form keeps what the object, the field and the screen rely
// on: the asset it shows, its screen layer, whether it follows its object,
// and the per-frame step. Frame playback comes with the asset cache.
class XBMovicDisplay : public engine::Node {
  public:
    static XBMovicDisplay* create();

    // Whether an animation of exactly this name is known, so that an asset
    // name can be shown as a still instead of its "_anim0_" animation.
    static bool hasAnimationNamed(const std::string& name);

    // Shows the asset: its animation 0 when isAnimation, else the still of
    // that name. Drops a hosted skeleton.
    void setMainDisplay(const char* name, bool isAnimation);
    void setAsSkeleton(const char* name, float scale);
    const std::string& getMainDisplayName() const { return mainDisplayName_; }
    bool isAnimation() const { return isAnimation_; }
    bool isSkeleton() const { return isSkeleton_; }

    virtual int getLayer() const { return layer_; }
    virtual void setLayer(int layer) { layer_ = layer; }
    virtual bool getFixedRotation() const { return fixedRotation_; }
    virtual void setFixedRotation(bool fixed) { fixedRotation_ = fixed; }
    bool getSyncWithObject() const { return syncWithObject_; }
    void setSyncWithObject(bool sync) { syncWithObject_ = sync; }

    // One frame of playback; dt is already clamped by the field.
    void update(float dt) override;
    // Nothing plays until frames can be shown: a one-shot effect display is
    // done at once.
    bool isPlaying() const { return false; }

  private:
    XBMovicDisplay() = default;

    std::string mainDisplayName_;
    bool isAnimation_ = false;
    bool isSkeleton_ = false;
    int layer_ = 0;
    bool fixedRotation_ = false;
    bool syncWithObject_ = true;
};

} // namespace vorn
