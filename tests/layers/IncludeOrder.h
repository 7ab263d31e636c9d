#pragma once

// The order of the layers, as every include of our sources must keep it:
//   engine <- vorn (libs/vorn) <- game <- scenes <- app (with web/, the browser page's part of it) <- tools
// and inside game/, one library whose order no include path can enforce:
//   physics <- world <- objects, ui (side by side: neither includes the other) <- the files at game/'s top
// (the script table that registers every class).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace layers {

// Where a file sits in that order: its layer and, in game/, its sub-folder ("" at game/'s top).
struct Place {
    std::string layer;
    std::string folder;
    bool operator==(const Place&) const = default;
};

// The place of a file given by its path from the repository root ("libs/vorn/objects/X.cpp") or of a
// header as it is included ("vorn/objects/X.h"); none outside the layers.
std::optional<Place> placeOf(const std::string& path);

// Why a file at `from` may not include one at `to`; "" when it may. A game/ sub-folder outside the order
// is refused, so that a new one gets its place here first.
std::string refusal(const Place& from, const Place& to);

struct Include {
    std::string file; // from the root, as placeOf takes it
    int line = 0;
    std::string header; // as written
    Place from, to;
};

// Every include of a layer's file below `root` (its .h and .cpp files) that reaches a layer: by the
// layer's name ("game/world/X.h") or, as the tools' programs may, by a folder of tools/
// ("lint/ParameterKinds.h"). Includes of the file's own folder and of other libraries are left out.
std::vector<Include> layerIncludes(const std::filesystem::path& root);

} // namespace layers
