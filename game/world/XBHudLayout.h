#pragma once

#include "engine/core/Color.h"

namespace vorn {

// Where the in-game interface puts its pieces on one display profile, in
// design points. W and H are the window's size; a window rests where its
// prefab's root is made, and its display comes in from off the screen.
// The windows and the in-game tips both place themselves by it, so it sits
// below both.
struct XBHudLayout {
    // The blob counter's and the blobs-missed popup's text colour.
    static constexpr engine::Color3B kCounterColor{255, 255, 102};

    // The pause button's x is W minus this.
    float pauseButtonInset;
    // The tutorial hint's y.
    float hintY;
    // In-game tips stand between these: the first line's top under the
    // top row (blob counter, pause button), the last line's bottom above
    // the steering hint and the tap circles.
    float tipTop, tipFloor;
    // Tap circles: the left one at (tapInset, tapInset), the right one at
    // (W - tapInset, tapInset).
    float tapInset;
    const char* tapCircle;

    const char* pauseWindow;
    float pauseWidth, pauseY;
    // The pause window comes from and leaves to this x.
    float pauseOffX;

    const char* chooseWindow;
    float chooseWidth;
    // The choose-controls window comes from W + this and leaves to hideX.
    float chooseEnterFromRight, chooseHideX;

    const char* completeWindow;
    const char* failedWindow;
    const char* tipWindow;
    // The result and tip windows sit at ((W - width) / 2, y) and fall in
    // from H + drop; the tip window leaves upwards by tipLeave.
    float resultWidth, resultY, resultDrop, tipLeave;
    // A tip window's picture is scaled down to fit a square this wide.
    float tipPictureSize;

    const char* missedPopup;
    // The blobs-missed popup's x is W / 2 minus this, its y H / 2.
    float missedInset;

    static const XBHudLayout& forProfile(bool tablet);
};

inline const XBHudLayout& XBHudLayout::forProfile(bool tablet) {
    static const XBHudLayout phone{.pauseButtonInset = 55,
                                   .hintY = 40,
                                   .tipTop = 260,
                                   .tipFloor = 84,
                                   .tapInset = 39,
                                   .tapCircle = "GUICircle_s",
                                   .pauseWindow = "mac_pause",
                                   .pauseWidth = 400,
                                   .pauseY = 4,
                                   .pauseOffX = -500,
                                   .chooseWindow = "game options",
                                   .chooseWidth = 400,
                                   .chooseEnterFromRight = 500,
                                   .chooseHideX = 500,
                                   .completeWindow = "mac level complete",
                                   .failedWindow = "mac level failed",
                                   .tipWindow = "tip_window",
                                   .resultWidth = 430,
                                   .resultY = 50,
                                   .resultDrop = 530,
                                   .tipLeave = 500,
                                   .tipPictureSize = 100,
                                   .missedPopup = "mac keys missed",
                                   .missedInset = 80};
    static const XBHudLayout tabletLayout{.pauseButtonInset = 110,
                                          .hintY = 80,
                                          .tipTop = 648,
                                          .tipFloor = 168,
                                          .tapInset = 80,
                                          .tapCircle = "GUICircle_m",
                                          .pauseWindow = "mac_pause_ipad",
                                          .pauseWidth = 934,
                                          .pauseY = 0,
                                          .pauseOffX = -1000,
                                          .chooseWindow = "game options-ipad",
                                          .chooseWidth = 936,
                                          .chooseEnterFromRight = 1000,
                                          .chooseHideX = -1000,
                                          .completeWindow = "mac level complete_ipad",
                                          .failedWindow = "mac level failed_ipad",
                                          .tipWindow = "tip_window-ipad",
                                          .resultWidth = 700,
                                          .resultY = 180,
                                          .resultDrop = 800,
                                          .tipLeave = 1000,
                                          .tipPictureSize = 220,
                                          .missedPopup = "mac keys missed-ipad",
                                          .missedInset = 100};
    return tablet ? tabletLayout : phone;
}

} // namespace vorn
