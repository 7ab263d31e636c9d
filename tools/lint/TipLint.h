#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "SceneLint.h"
#include "engine/render/BitmapFont.h"

namespace lint {

// Checks where a level's tips will stand on screen, as the game lays them
// out (game/objects/XBTipLayout.h) with the shipped bitmap font, on the phone
// and on the tablet: a line wider than the view, lines reaching down into the
// steering hint and the tap circles, and two tips that can be shown at once
// (their trigger areas closer than the tips' gap) whose texts overlap.
class TipLint {
  public:
    struct Profile {
        std::string name;
        bool tablet;
        float width, height;
        engine::BitmapFont font;
    };

    // The phone's and the tablet's fonts from the data folder; a profile
    // whose font is not there is not checked.
    static TipLint read(const std::filesystem::path& data);
    explicit TipLint(std::vector<Profile> profiles) : profiles_(std::move(profiles)) {}

    std::vector<Problem> check(const std::filesystem::path& file) const;

  private:
    std::vector<Profile> profiles_;
};

} // namespace lint
