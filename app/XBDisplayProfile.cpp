/*
 * Decides from a frame size and a density whether the device is a tablet, which set of resources
 * it uses and how the pictures scale to the design. The tablet test comes first, because both the
 * design size and the resource set depend on it; the scale then follows from those two. No state
 * is kept, so the same input gives the same profile, which lets a replay work out the design of
 * the device it was recorded on.
 */
#include "app/XBDisplayProfile.h"

#include <algorithm>

#include "engine/render/Viewport.h"

namespace app {

namespace {

const engine::Size kTabletDesign(1024, 768);
const engine::Size kPhoneDesign(480, 320);
constexpr float kTabletMinInches = 6.0f;
constexpr float kTabletMinHeight = 480;
constexpr float kHugeTabletHeight = 1536;
constexpr float kSmallPhoneHeight = 320;
const char* const kCommonFolders[] = {"assets", "assets/bgs", "sounds", "scenes", "sounds/common"};

struct ResourceChoice {
    const char* profile;
    engine::Size size;
    bool isHD;
    const char* line;
    std::vector<std::string> folders;
};

// Tests run from the largest set to the smallest. A tablet without the huge art gets "ipad"
// whatever its height. A phone frame 320 pixels high still takes the small set, one of 321 the
// high-density set.
ResourceChoice chooseResources(bool isTablet, float frameHeight, bool hugeTabletArt) {
    if (hugeTabletArt && isTablet && frameHeight >= kHugeTabletHeight)
        return {"ipad-hd",
                {2048, 1536},
                true,
                "Tablet-HD: Huge resource directory",
                {"ipad-hd", "ui-bgs/ipad-hd", "gameassets/big"}};
    if (isTablet)
        return {"ipad",
                {1024, 768},
                false,
                "Tablet: Large resource directory",
                {"ipad", "ui-bgs/iphone-hd", "gameassets/medium"}};
    if (frameHeight > kSmallPhoneHeight)
        return {"iphone-hd",
                {960, 640},
                true,
                "Phone-HD: Medium resource directory",
                {"iphone-hd", "ui-bgs/iphone-hd", "gameassets/medium"}};
    // Here the game art folder stands before the profile's own, unlike in the other sets, so it
    // wins for a name found in both.
    return {"iphone",
            {480, 320},
            false,
            "Phone: Small resource directory",
            {"gameassets/small", "iphone", "ui-bgs/iphone"}};
}

} // namespace

// False for NaN as well, since comparing NaN with anything gives false.
bool isUsableDpi(float dpi) { return dpi > 0; }

XBDisplayProfile chooseDisplayProfile(engine::Size framePixels, float dpi, bool hugeTabletArt) {
    XBDisplayProfile profile;
    // The density is tested first, which keeps a zero out of the division. A 2048 x 1536 frame at
    // 264 dpi is about 7.8 inches wide and a tablet; 1920 x 1080 at 440 dpi is about 4.4 inches
    // and a phone.
    profile.isTablet = isUsableDpi(dpi) && framePixels.width / dpi > kTabletMinInches &&
                       framePixels.height > kTabletMinHeight;
    profile.designSize = profile.isTablet ? kTabletDesign : kPhoneDesign;

    ResourceChoice resources = chooseResources(profile.isTablet, framePixels.height, hugeTabletArt);
    profile.isHD = resources.isHD;
    profile.resourceProfile = resources.profile;
    profile.resourceSize = resources.size;
    profile.directoryLine = resources.line;
    // For the present sets both ratios agree, as with 1536 / 768 and 2048 / 1024, both 2. The
    // smaller one would decide for a set of another shape.
    profile.contentScale = std::min(resources.size.height / profile.designSize.height,
                                    resources.size.width / profile.designSize.width);
    profile.searchPaths = std::move(resources.folders);
    profile.searchPaths.insert(profile.searchPaths.end(), std::begin(kCommonFolders),
                               std::end(kCommonFolders));
    return profile;
}

// A 1920 x 1080 phone keeps the height of 320 and widens to about 569.
engine::Size viewDesignSize(engine::Size framePixels, float dpi) {
    return engine::Viewport::fixedHeight(framePixels, chooseDisplayProfile(framePixels, dpi).designSize)
        .designSize();
}

} // namespace app
