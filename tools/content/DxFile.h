#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content {

// The animation description file: per asset, the anchor of every frame of
// each animation (m="1", one child per animation from 0, a list of points or
// one point), or a still's single anchor. Points are thousandths, x negated:
// the anchor (0.5, 0.4) is written -500,400.
class DxFile {
  public:
    struct Anchor {
        double x, y; // fractions of the frame, x from the left, y from the bottom
    };
    // Animations in index order, each with one anchor a frame; false when the
    // name is already taken.
    bool addAnimated(const std::string& asset, const std::vector<std::vector<Anchor>>& anims);
    bool addStill(const std::string& still, Anchor anchor);
    bool has(const std::string& asset) const { return entries_.count(asset) != 0; }

    std::string text() const;

  private:
    std::map<std::string, std::string> entries_; // name -> the <as> element
};

} // namespace content
