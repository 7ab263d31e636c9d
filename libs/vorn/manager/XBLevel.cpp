#include "vorn/manager/XBLevel.h"

#include <algorithm>

namespace vorn {

XBLevel::XBLevel(const char* fileName, int value) : value(value), fileName(fileName ? fileName : "") {}

XBLevel* XBLevel::nodeScene(const char* fileName, int value, int) {
    return engine::autoreleased(new XBLevel(fileName, value));
}

void XBLevel::recordRating(int stars) { rating = std::max(rating, stars); }

bool XBLevel::recordTime(int hundredths) {
    if (hundredths < 1 || hundredths > kMaxBestTime) return false;
    if (bestTime != -1 && bestTime <= hundredths) return false;
    bestTime = hundredths;
    return true;
}

} // namespace vorn
