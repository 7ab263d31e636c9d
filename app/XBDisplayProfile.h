#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace app {

// What start-up decides about the device from its frame (pixels) and screen
// density: phone or tablet, normal or high density, the design resolution,
// the content scale and the resource folders searched, in order.
//
// A tablet is wider than six inches and taller than 480 pixels. The content
// scale is the chosen resources' size over the nominal design size (2.0 for
// the high-density folders, 1.0 otherwise), never over the design width the
// fixed-height policy widens to the frame.
struct XBDisplayProfile {
    bool isTablet = false;
    bool isHD = false;
    std::string resourceProfile; // "iphone", "iphone-hd", "ipad" or "ipad-hd"
    engine::Size designSize;     // nominal: 1024 x 768 on tablets, 480 x 320 on phones
    engine::Size resourceSize;   // what the profile's pictures are drawn for
    float contentScale = 1;
    // The profile's own folders, then the common ones.
    std::vector<std::string> searchPaths;
    // The start-up log line naming the choice.
    const char* directoryLine = "";
};

// Whether this build carries the tablet-HD art. The browser page does not (it would more than double
// the download): a page as large as a tablet-HD screen plays the tablet's art, scaled up.
#ifdef __EMSCRIPTEN__
inline constexpr bool kHugeTabletArtShipped = false;
#else
inline constexpr bool kHugeTabletArtShipped = true;
#endif

XBDisplayProfile chooseDisplayProfile(engine::Size framePixels, float dpi,
                                      bool hugeTabletArt = kHugeTabletArtShipped);

// The design size the view gets on that device: the nominal design widened
// to the frame's shape by the fixed-height policy (the director's win size).
engine::Size viewDesignSize(engine::Size framePixels, float dpi);

// Whether a density can be used for the tablet test (a positive number).
bool isUsableDpi(float dpi);

} // namespace app
