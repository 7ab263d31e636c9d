/*
 * Holds a level's best results, where stars only rise and times only fall, and formats times for
 * display.
 */
#include "vorn/manager/XBLevel.h"

#include <algorithm>
#include <cstdio>

namespace vorn {

XBLevel::XBLevel(const char* fileName, int value) : value(value), fileName(fileName ? fileName : "") {}

XBLevel* XBLevel::nodeScene(const char* fileName, int value, int) {
    return engine::autoreleased(new XBLevel(fileName, value));
}

void XBLevel::recordRating(int stars) { rating = std::max(rating, stars); }

std::string XBLevel::timeText(int hundredths) {
    // 2340 gives 0 minutes, 23 seconds and 40 hundredths, "0:23.40"; a negative time reads
    // "0:00.00".
    int clamped = std::clamp(hundredths, 0, kMaxBestTime);
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d.%02d", clamped / 6000, clamped / 100 % 60, clamped % 100);
    return text;
}

bool XBLevel::recordTime(int hundredths) {
    if (hundredths < 1 || hundredths > kMaxBestTime) return false;
    // -1 is tested first, since as a number it would beat every valid time.
    if (bestTime != -1 && bestTime <= hundredths) return false;
    bestTime = hundredths;
    return true;
}

} // namespace vorn
