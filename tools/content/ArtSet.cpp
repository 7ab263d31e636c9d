/*
 * Reads a folder of drawings as a set of atlases and renders them into texture pages or single
 * pictures for each output profile. The set's own settings come first, then each subfolder becomes
 * an atlas with its options and drawings, and reading stops at the first error. Building registers
 * anchors, then, for each profile, draws the frames, hands them to the sink and writes them out.
 * Drawing and packing are separate steps, because the pages are balanced by the size of the
 * finished pictures. The set must have been read before it is built.
 */
#include "ArtSet.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdio>

#include "Output.h"
#include "Source.h"
#include "Svg.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Lists either the subfolders or the .svg entries. A directory is walked in no fixed order, so the
// sorting keeps results the same from run to run. A folder that cannot be opened gives an empty
// list.
std::vector<fs::path> entriesOf(const fs::path& folder, bool folders) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (folders ? entry.is_directory() : entry.path().extension() == ".svg")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Frame 3 of animation 0 of "GWumpo" becomes "GWumpo_anim0_0003", with "GWumpo/" in front when the
// atlas uses directories. The zero padding makes sorting by name agree with frame order up to
// 9999.
std::string frameName(const std::string& prefix, const std::string& asset, int anim, int frame) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", frame);
    return prefix + asset + "_anim" + std::to_string(anim) + "_" + number;
}

// An asset's name is its file name without ".svg", so a drawing called "back.jpg.svg" has the name
// "back.jpg" and is saved as a JPEG. Other names give a PNG.
TextureFormat looseFormat(const std::string& name) {
    return fs::path(name).extension() == ".jpg" ? TextureFormat::Jpeg : TextureFormat::Png;
}

// A JPEG has no alpha: what is clear shows white.
Canvas opaque(const Canvas& picture) {
    Canvas flat(picture.width(), picture.height());
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x) {
            flat.set(x, y, {255, 255, 255, 255});
            flat.blend(x, y, picture.at(x, y), 255);
        }
    return flat;
}

// Gives the point as a fraction of the viewBox, with y turned to count from the bottom. In a
// viewBox of 0 0 200 100 the point 50 25 becomes 0.25 0.75. Points outside the drawing are allowed
// and give values below 0 or above 1.
DxFile::Anchor anchorOf(const ArtAsset& asset, double x, double y) {
    const double* box = asset.viewBox();
    return {(x - box[0]) / box[2], (box[1] + box[3] - y) / box[3]};
}

} // namespace

bool ArtSet::read(const fs::path& folder) {
    folder_ = folder;
    Source set;
    if (!set.read(folder / "set.txt")) return false;
    for (const SourceLine& line : set.lines()) {
        const std::string& statement = line.words[0];
        if (statement == "profile") {
            Profile profile;
            if (!set.expectWords(line, 2) || !set.number(line, 2, profile.scale)) return false;
            profile.folder = line.words[1];
            profiles_.push_back(profile);
        } else if (statement == "outline") {
            if (!set.expectWords(line, 1) || !set.number(line, 1, outline_)) return false;
        } else {
            return set.fail(line, "unknown statement \"" + statement + "\"");
        }
    }
    // Without a profile nothing would ever be drawn, so this is an error rather than an empty
    // result.
    if (profiles_.empty()) return set.fail("no \"profile FOLDER SCALE\"");
    for (const fs::path& atlas : entriesOf(folder, true))
        if (!readAtlas(atlas)) return false;
    return true;
}

bool ArtSet::readAtlas(const fs::path& folder) {
    Atlas atlas;
    atlas.folder = folder;
    atlas.name = folder.filename().string();
    Source options;
    // The options file may be absent; the atlas then keeps its defaults and is named after the
    // folder.
    if (fs::exists(folder / "atlas.txt")) {
        if (!options.read(folder / "atlas.txt")) return false;
        for (const SourceLine& line : options.lines()) {
            const std::string& statement = line.words[0];
            bool ok = true;
            if (statement == "name") {
                ok = options.expectWords(line, 1);
                if (ok) atlas.name = line.words[1];
            } else if (statement == "format") {
                ok = options.expectWords(line, 1);
                // With a wrong word count the format is the empty string, which fits no branch,
                // and the test of ok at the end of the chain prevents a second message for the
                // same line.
                const std::string& format = ok ? line.words[1] : "";
                if (format == "png")
                    atlas.format = TextureFormat::Png;
                else if (format == "pvr")
                    atlas.format = TextureFormat::Pvr4444;
                else if (format == "pvr.ccz")
                    atlas.format = TextureFormat::PvrCcz8888;
                else if (ok)
                    ok = options.fail(line, "the format is png, pvr or pvr.ccz");
            } else if (statement == "pages") {
                int count = 0;
                // The words may be read only after expectWords has accepted the line, which is why
                // the checks in these branches are chained and the values are stored only when ok
                // holds.
                ok = options.expectWords(line, 2) && options.integer(line, 2, count);
                if (ok) atlas.pages[line.words[1]] = count;
            } else if (statement == "scale") {
                double scale = 0;
                ok = options.expectWords(line, 2) && options.number(line, 2, scale);
                if (ok) atlas.scales[line.words[1]] = scale;
            } else if (statement == "directories") {
                atlas.directories = true;
            } else if (statement == "loose") {
                atlas.loose = true;
            } else if (statement == "alias") {
                Alias alias;
                ok = options.expectWords(line, 3) && options.number(line, 3, alias.factor);
                if (ok) alias.name = line.words[1], alias.source = line.words[2];
                if (ok) atlas.aliases.push_back(alias);
            } else if (statement == "slice") {
                Slice slice;
                ok = options.expectWords(line, 4) && options.number(line, 3, slice.window.left) &&
                     options.number(line, 4, slice.window.width);
                if (ok) slice.name = line.words[1], slice.source = line.words[2];
                if (ok) atlas.slices.push_back(slice);
            } else if (statement == "hidden") {
                ok = options.expectWords(line, 1);
                if (ok) atlas.hidden.push_back(line.words[1]);
            } else if (statement == "skip") {
                ok = options.expectWords(line, 2);
                if (ok) atlas.skips.emplace_back(line.words[1], line.words[2]);
            } else if (statement == "max") {
                ok = options.expectWords(line, 1) && options.integer(line, 1, atlas.maxSide);
            } else {
                ok = options.fail(line, "unknown statement \"" + statement + "\"");
            }
            if (!ok) return false;
        }
    }
    for (const fs::path& svg : entriesOf(folder, false)) {
        auto asset = std::make_unique<ArtAsset>();
        if (!asset->read(svg)) return false;
        atlas.assets.push_back(std::move(asset));
    }
    // Only drawings count as sources, so an alias or slice cannot be built on another alias or
    // slice. The check waits until the drawings are loaded, since their names are not known
    // earlier.
    auto known = [&](const std::string& source) {
        return std::any_of(atlas.assets.begin(), atlas.assets.end(),
                           [&](const auto& asset) { return asset->name() == source; });
    };
    for (const Alias& alias : atlas.aliases)
        if (!known(alias.source)) return options.fail("alias " + alias.name + ": no asset " + alias.source);
    for (const Slice& slice : atlas.slices)
        if (!known(slice.source)) return options.fail("slice " + slice.name + ": no asset " + slice.source);
    atlases_.push_back(std::move(atlas));
    return true;
}

// A sliced drawing is neither packed whole nor given an anchor under its own name; its slices
// stand in for it.
bool ArtSet::Atlas::isSliced(const std::string& asset) const {
    return std::any_of(slices.begin(), slices.end(),
                       [&](const Slice& slice) { return slice.source == asset; });
}

// Hidden names must match exactly, while a skip matches the profile and the name as shell patterns
// and needs both to fit. The name is that of the result, so a hidden drawing can still be the
// source of an alias or a slice.
bool ArtSet::Atlas::makes(const std::string& profile, const std::string& name) const {
    if (std::find(hidden.begin(), hidden.end(), name) != hidden.end()) return false;
    return std::none_of(skips.begin(), skips.end(), [&](const auto& skip) {
        return fnmatch(skip.first.c_str(), profile.c_str(), 0) == 0 &&
               fnmatch(skip.second.c_str(), name.c_str(), 0) == 0;
    });
}

// Renders all frames of one asset under the given name, which may be that of an alias or slice,
// and adds up their area. It stops at the first frame that cannot be rendered, after printing the
// drawing's path.
bool ArtSet::drawAsset(const Atlas& atlas, const ArtAsset& asset, const std::string& name, double scale,
                       const ArtAsset::Window* window, Drawn& drawn) const {
    drawn.asset = name;
    std::string prefix = atlas.directories ? name + "/" : "";
    auto draw = [&](const ArtAsset::Anim* anim, int frame, const std::string& frameName) {
        std::string error;
        std::optional<Canvas> picture =
            renderSvg(asset.frameSvg(anim, frame, outline_, window), scale, error);
        if (!picture) {
            std::fprintf(stderr, "content: %s: %s\n", asset.path().c_str(), error.c_str());
            return false;
        }
        // Loose pictures keep their full size, as they are saved one to a file. For an atlas the
        // frame goes through trimmed, so the area below counts the trimmed picture.
        AtlasFrame made = atlas.loose
                              ? AtlasFrame{frameName, *picture, 0, 0, picture->width(), picture->height()}
                              : trimmed(frameName, *picture);
        drawn.area += long(made.picture.width()) * made.picture.height();
        drawn.frames.push_back(std::move(made));
        return true;
    };
    if (asset.isStill()) return draw(nullptr, 0, prefix + name);
    for (const ArtAsset::Anim& anim : asset.anims())
        for (int frame = 0; frame < anim.frames; ++frame)
            if (!draw(&anim, frame, frameName(prefix, name, anim.index, frame))) return false;
    return true;
}

bool ArtSet::buildAtlas(const Atlas& atlas, const Profile& profile, const fs::path& data,
                        const FrameSink& sink) const {
    // A scale given for the atlas replaces the profile's scale and is not multiplied with it. The
    // alias factor comes on top: a profile of 2 with a factor of 0.5 draws at 1, and with an atlas
    // scale of 1.5 at 0.75.
    double scale = atlas.scales.count(profile.folder) ? atlas.scales.at(profile.folder) : profile.scale;
    std::vector<Drawn> drawn;
    auto drawOne = [&](const ArtAsset& asset, const std::string& name, double factor,
                       const ArtAsset::Window* window) {
        // Being left out is not a failure, so this returns true and no empty entry is added to
        // drawn.
        if (!atlas.makes(profile.folder, name)) return true;
        drawn.emplace_back();
        return drawAsset(atlas, asset, name, scale * factor, window, drawn.back());
    };
    for (const auto& asset : atlas.assets)
        if (!atlas.isSliced(asset->name()) && !drawOne(*asset, asset->name(), 1.0, nullptr)) return false;
    // Aliases and slices are rendered from the drawing again rather than resized from a finished
    // picture, so each one is drawn sharply at its own scale.
    for (const auto& asset : atlas.assets) {
        for (const Alias& alias : atlas.aliases)
            if (asset->name() == alias.source && !drawOne(*asset, alias.name, alias.factor, nullptr))
                return false;
        for (const Slice& slice : atlas.slices)
            if (asset->name() == slice.source && !drawOne(*asset, slice.name, 1.0, &slice.window))
                return false;
    }
    fs::path folder = data / profile.folder;
    // The sink must get the pictures before packing, because the frames are moved out of drawn
    // further down.
    for (const Drawn& each : drawn)
        for (const AtlasFrame& frame : each.frames)
            if (sink) sink(profile.folder, atlas.name, frame.name, frame.picture);
    if (atlas.loose) {
        for (const Drawn& each : drawn) {
            // There is a first frame for each entry: a still gives one, and ArtAsset refuses an
            // animation with fewer than one.
            const Canvas& picture = each.frames.front().picture;
            TextureFormat format = looseFormat(each.asset);
            if (!saveTexture(format == TextureFormat::Jpeg ? opaque(picture) : picture, folder / each.asset,
                             format))
                return false;
        }
        return true;
    }
    // Zero stands for an atlas with no page count for this profile; it still gets one page, but
    // that page's name has no number.
    int pageCount = atlas.pages.count(profile.folder) ? atlas.pages.at(profile.folder) : 0;
    // Largest assets first, each onto the page with the least so far.
    std::vector<std::vector<AtlasFrame>> pages(std::size_t(std::max(1, pageCount)));
    std::vector<long> areas(pages.size(), 0);
    // A stable sort keeps assets of equal area in the order they were drawn, so the same input
    // fills the pages the same way.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const Drawn& a, const Drawn& b) { return a.area > b.area; });
    for (Drawn& each : drawn) {
        // On a tie the first page wins. Areas of 50, 40, 30 and 20 on two pages go to pages 0, 1,
        // 1 and 0, which leaves 70 on each. An asset's frames stay together on one page.
        std::size_t page = std::size_t(std::min_element(areas.begin(), areas.end()) - areas.begin());
        areas[page] += each.area;
        for (AtlasFrame& frame : each.frames)
            pages[page].push_back(std::move(frame));
    }
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // A page count of 1 still numbers its page: the atlas "Enemies" becomes "Enemies0", while
        // without a count it is just "Enemies".
        std::string name = pageCount ? atlas.name + std::to_string(page) : atlas.name;
        // The frames arrive in order of asset area, so they are put in name order before the page
        // is written.
        std::sort(pages[page].begin(), pages[page].end(),
                  [](const AtlasFrame& a, const AtlasFrame& b) { return a.name < b.name; });
        if (!writeAtlasPage(pages[page], folder / name, atlas.format, atlas.maxSide)) return false;
        std::printf("content: %s\n", (folder / name).c_str());
    }
    return true;
}

// Anchors are fractions of the drawing, so one entry serves every profile and every alias,
// whatever its scale. Hidden and skipped names are not filtered here.
bool ArtSet::addAnchors(const Atlas& atlas, DxFile& dx) const {
    auto add = [&](const ArtAsset& asset, const std::string& name) {
        if (asset.isStill()) {
            DxFile::Anchor anchor = anchorOf(asset, asset.stillOriginX(), asset.stillOriginY());
            // An anchor at 0,0, the bottom left corner, gets no entry and counts as success.
            return (anchor.x == 0 && anchor.y == 0) || dx.addStill(name, anchor);
        }
        std::vector<std::vector<DxFile::Anchor>> anims;
        for (const ArtAsset::Anim& anim : asset.anims()) {
            // The list holds no indices, so an animation's place in it has to equal its index; a
            // gap or a different order in the drawing is refused.
            if (anim.index != int(anims.size())) {
                std::fprintf(stderr, "content: %s: animations are numbered 0, 1, … without gaps\n",
                             asset.path().c_str());
                return false;
            }
            // Each frame of an animation gets the same anchor, so the point is repeated once per
            // frame.
            anims.emplace_back(std::size_t(anim.frames), anchorOf(asset, anim.originX, anim.originY));
        }
        return dx.addAnimated(name, anims);
    };
    for (const auto& asset : atlas.assets)
        if (!atlas.isSliced(asset->name()) && !add(*asset, asset->name())) return false;
    for (const Alias& alias : atlas.aliases)
        for (const auto& asset : atlas.assets)
            if (asset->name() == alias.source && !add(*asset, alias.name)) return false;
    return true;
}

bool ArtSet::build(const fs::path& data, DxFile& dx, const FrameSink& sink,
                   const std::function<bool(const std::string&)>& wanted) const {
    for (const Atlas& atlas : atlases_) {
        // Anchors are added before the wanted test, so dx covers every atlas that is not loose
        // even when only some are drawn.
        if (!atlas.loose && !addAnchors(atlas, dx)) {
            std::fprintf(stderr, "content: %s: an asset name is used twice\n", atlas.folder.c_str());
            return false;
        }
        // The question is asked with the folder names, as in "art/game/enemies", and not with a
        // name set in atlas.txt. The function must be set, since it is called without a test,
        // while the sink may be empty.
        if (!wanted("art/" + folder_.filename().string() + "/" + atlas.folder.filename().string())) continue;
        for (const Profile& profile : profiles_)
            if (!buildAtlas(atlas, profile, data, sink)) return false;
    }
    return true;
}

} // namespace content
