#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"

namespace content {

// Contact sheets for reviewing the art: per resource folder, every frame
// drawn (shrunk to at most 160 pixels a side) over a light checker board with
// its name under it, saved as DIR/<folder with "/" as "_">.png.
class Sheet {
  public:
    // `font`: a TrueType file for the names.
    explicit Sheet(std::filesystem::path font) : font_(std::move(font)) {}

    void add(const std::string& profile, const std::string& atlas, const std::string& frame,
             const Canvas& picture);
    // False (reported) when a sheet cannot be written.
    bool save(const std::filesystem::path& folder) const;

  private:
    struct Item {
        std::string label;
        Canvas picture;
    };
    std::filesystem::path font_;
    std::map<std::string, std::vector<Item>> sheets_;
};

} // namespace content
