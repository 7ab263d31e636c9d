/*
 * Records which asset a display node shows and in which form, animation, still or skeleton; no
 * frames are advanced here.
 */
#include "vorn/XBMovicDisplay.h"

#include "engine/assets/AnimationCache.h"

namespace vorn {

XBMovicDisplay* XBMovicDisplay::create() {
    auto* display = new XBMovicDisplay();
    display->autorelease();
    return display;
}

bool XBMovicDisplay::hasAnimationNamed(const std::string& name) {
    return engine::AnimationCache::shared().animationByName(name) != nullptr;
}

void XBMovicDisplay::setMainDisplay(const char* name, bool isAnimation) {
    isAnimation_ = isAnimation;
    isSkeleton_ = false;
    removeAllChildren();
    // A null name is stored as an empty one, since a std::string must not be assigned a null
    // pointer.
    mainDisplayName_ = name ? name : "";
}

void XBMovicDisplay::setAsSkeleton(const char* name, float) {
    isSkeleton_ = true;
    mainDisplayName_ = name ? name : "";
}

void XBMovicDisplay::update(float) {}

} // namespace vorn
