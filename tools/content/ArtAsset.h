#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Motion.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace content {

// One SVG source of content/art/: a still, or an asset with numbered
// animations whose frames are the drawing posed by key frames. The asset is
// named after the file ("GWumpo.svg" is "GWumpo"). Metadata lives in the
// "urn:wumpo-zuff:art" namespace (prefix wz), which librsvg ignores:
//
//   <wz:anim index="0" frames="16" origin="0 0"> <wz:key …/> <wz:wave …/> </wz:anim>
//   hold="N" on wz:anim: each pose is held N frames (frames 0..N-1 show the pose of 0, …),
//                                                 so a long loop packs only its distinct pictures
//   <wz:anim index="1" like="0" recolor="#ff6f91=#6fd1ff #d9577a=#4fb1df"/>
//                                                 animation 0 again, its colours swapped
//   <wz:still origin="X Y"/>                      a still's registration point (default 0 0)
//
// "origin" is the point of the drawing (its own units) that the display's
// anchor sits on; it becomes the frames' DX entry. On any element:
//   wz:show="1"        only in animation 1; "1:0-5" its frames 0 to 5; "*:3" frame 3 of each
//   wz:pivot="X Y"     the point its scale and rotation keys turn about
//   class="soft"       base colour, a darker lower side, a highlight (circles and
//                      ellipses) and the dark outline; class="flat" colour and
//                      outline; class="line" only the outline's stroke (wz:w scales it)
class ArtAsset {
  public:
    ArtAsset();
    ~ArtAsset();

    // False with a "FILE: reason" line on standard error.
    bool read(const std::filesystem::path& path);

    struct Anim {
        int index;
        int frames;
        double originX, originY;
        Motion motion;
        int showAs;                                               // the index wz:show rules see
        int hold = 1;                                             // frames each pose is held
        std::vector<std::pair<std::string, std::string>> recolor; // colour -> colour in the drawing
    };

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }
    bool isStill() const { return anims_.empty(); }
    const std::vector<Anim>& anims() const { return anims_; }
    double stillOriginX() const { return stillOriginX_; }
    double stillOriginY() const { return stillOriginY_; }
    // The viewBox: left, top, width, height.
    const double* viewBox() const { return viewBox_; }

    // The SVG of frame `frame` of `anim` (null: the still), with outlines of
    // `outline` units; `window` (left, width), when given, narrows the viewBox
    // to that slice of the drawing.
    struct Window {
        double left, width;
    };
    std::string frameSvg(const Anim* anim, int frame, double outline, const Window* window = nullptr) const;

  private:
    bool fail(const std::string& reason) const;

    std::filesystem::path path_;
    std::string name_;
    std::unique_ptr<tinyxml2::XMLDocument> document_;
    std::vector<Anim> anims_;
    double stillOriginX_ = 0, stillOriginY_ = 0;
    double viewBox_[4] = {0, 0, 0, 0};
};

} // namespace content
