#pragma once

#include <string>

#include "engine/core/Object.h"

namespace vorn {

class XBLevelPack;

// One playable level: its scene file and the player's stored results.
class XBLevel : public engine::Object {
  public:
    // A new level (autoreleased) for the scene file `fileName`; `value` is carried along unread, the
    // third argument is ignored.
    static XBLevel* nodeScene(const char* fileName, int value, int);

    // Stars of the best completion, 1 to 3; -1 when never completed.
    int getRating() const { return rating; }
    // Records a completion with `stars`: the level keeps its best result, so a weaker replay never
    // takes earned stars away.
    void recordRating(int stars);

    // The longest time a best may be: a day of play, in hundredths of a second.
    static constexpr int kMaxBestTime = 24 * 60 * 60 * 100;
    // The fastest completion in hundredths of a second; -1 while there is none.
    int getBestTime() const { return bestTime; }
    // Keeps `hundredths` when it beats the best (or is the first); returns whether it did. A time
    // outside 1..kMaxBestTime is no time at all and is refused.
    bool recordTime(int hundredths);
    // A time as the player reads it: minutes, seconds and hundredths ("0:23.40").
    static std::string timeText(int hundredths);

    XBLevelPack* pack = nullptr; // owning pack, not held; null once the pack is gone
    int index = -1;              // position in the pack
    int score = 0;               // stored with the progress, never changed by play
    int value = 0;               // the creation value
    bool finished = false;       // completed during this run; not stored
    std::string fileName;        // scene file, e.g. "Forest 1.xml"

  private:
    friend class XBGameManager; // restores the stored rating as it was written
    XBLevel(const char* fileName, int value);

    int rating = -1;
    int bestTime = -1;
};

} // namespace vorn
