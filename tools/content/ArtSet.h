#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArtAsset.h"
#include "AtlasPage.h"
#include "DxFile.h"

namespace content {

// A folder of content/art/: the resource folders it is drawn for (set.txt)
// and its atlases, one sub-folder each holding SVG assets and an optional
// atlas.txt.
//
// set.txt:
//   profile FOLDER SCALE      draw for data/FOLDER at SCALE pixels a unit (repeatable)
//   outline UNITS             the width of the dark outline
//
// atlas.txt (all optional):
//   name NAME                 the output's name (default: the folder's)
//   format png|pvr|pvr.ccz    the texture (pvr: RGBA4444; pvr.ccz: RGBA8888, zlib)
//   pages FOLDER N            for that profile, N atlases NAME0 … NAME(N-1), assets spread by area
//   scale FOLDER S            for that profile, S pixels a unit instead of the set's
//   directories               frame names carry the asset's name as a folder ("T/T_anim0_0001")
//   loose                     every asset is its own image file, named as the asset ("x.png", "y.jpg")
//   alias NAME SOURCE FACTOR  the asset SOURCE again as NAME, FACTOR times as large
//   slice NAME SOURCE X W     the still NAME is the part of SOURCE from X to X + W (units from the
//                             viewBox's left); a sliced source is not made itself
//   max PIXELS                the largest page side (default 4096)
//   hidden NAME               NAME is only a source of aliases and slices, not made itself
//   skip PROFILE NAME         leave NAME (shell patterns both) out of that profile's atlas
class ArtSet {
  public:
    struct Profile {
        std::string folder;
        double scale;
    };

    // False (reported) on a bad set.txt, atlas.txt or SVG.
    bool read(const std::filesystem::path& folder);

    // One drawn frame, for contact sheets: profile folder, atlas, frame name, picture.
    using FrameSink =
        std::function<void(const std::string&, const std::string&, const std::string&, const Canvas&)>;

    // Adds the anchors of every atlas to `dx` and writes, for every profile
    // below `data`, the atlases `wanted` accepts (it is given
    // "art/SET/ATLAS"). False (reported) when a frame cannot be drawn or written.
    bool build(const std::filesystem::path& data, DxFile& dx, const FrameSink& sink,
               const std::function<bool(const std::string&)>& wanted) const;

  private:
    struct Alias {
        std::string name, source;
        double factor;
    };
    struct Slice {
        std::string name, source;
        ArtAsset::Window window;
    };
    struct Atlas {
        std::filesystem::path folder;
        std::string name;
        TextureFormat format = TextureFormat::Png;
        std::map<std::string, int> pages;
        std::map<std::string, double> scales;
        bool directories = false, loose = false;
        int maxSide = 4096;
        std::vector<std::unique_ptr<ArtAsset>> assets;
        std::vector<Alias> aliases;
        std::vector<Slice> slices;
        std::vector<std::string> hidden;
        std::vector<std::pair<std::string, std::string>> skips; // profile pattern, name pattern
        bool isSliced(const std::string& asset) const;
        bool makes(const std::string& profile, const std::string& name) const;
    };
    struct Drawn {
        std::string asset;
        std::vector<AtlasFrame> frames;
        long area = 0;
    };

    bool readAtlas(const std::filesystem::path& folder);
    bool drawAsset(const Atlas& atlas, const ArtAsset& asset, const std::string& name, double scale,
                   const ArtAsset::Window* window, Drawn& drawn) const;
    bool buildAtlas(const Atlas& atlas, const Profile& profile, const std::filesystem::path& data,
                    const FrameSink& sink) const;
    bool addAnchors(const Atlas& atlas, DxFile& dx) const;

    std::filesystem::path folder_;
    std::vector<Profile> profiles_;
    double outline_ = 1.5;
    std::vector<Atlas> atlases_;
};

} // namespace content
