/*
 * Turns a text description of shapes into an atlas picture and the plist that lists its frames.
 * The source lines are worked through in order, and each shape is drawn at once onto the frame
 * started last, so the order of lines decides both ownership and overlap. The finished canvases
 * are then packed onto a page of the size the source gives. Frames, pictures and places are
 * matched by index alone, so the three lists must keep the same order. A bad source or a page that
 * is too small ends the work before a file is written.
 */
#include "Atlas.h"

#include <sstream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Output.h"
#include "Source.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr int kPadding = 2; // clear pixels between frames, so filtering never bleeds

struct Frame {
    std::string name;
    Canvas canvas;
};

struct AtlasSource {
    int width = 0, height = 0;
    std::vector<Frame> frames;
};

// The count is of the numbers between the statement and its colour. A rect has 5, so 6 words must
// follow the statement: the numbers are words 1 to 5 and the colour is word 6.
bool readShape(const Source& source, const SourceLine& line, Canvas& canvas) {
    const std::string& shape = line.words[0];
    std::size_t count = shape == "circle" ? 3 : shape == "ellipse" ? 4 : shape == "rect" ? 5 : 0;
    if (count == 0) return source.fail(line, "unknown statement \"" + shape + "\"");
    // Sized for rect, the longest shape. Shorter shapes leave the tail unset, so each branch below
    // may read only its own count of values.
    double v[5];
    Rgba colour;
    if (!source.expectWords(line, count + 1)) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!source.number(line, i + 1, v[i])) return false;
    if (!source.colour(line, count + 1, colour)) return false;
    if (shape == "circle")
        canvas.fillEllipse(v[0], v[1], v[2], v[2], colour);
    else if (shape == "ellipse")
        canvas.fillEllipse(v[0], v[1], v[2], v[3], colour);
    else
        canvas.fillRoundedRect(v[0], v[1], v[2], v[3], v[4], colour);
    return true;
}

bool readAtlas(const Source& source, AtlasSource& atlas) {
    for (const SourceLine& line : source.lines()) {
        const std::string& statement = line.words[0];
        if (statement == "size") {
            if (!source.expectWords(line, 2) || !source.integer(line, 1, atlas.width) ||
                !source.integer(line, 2, atlas.height))
                return false;
        } else if (statement == "frame") {
            int w = 0, h = 0;
            if (!source.expectWords(line, 3) || !source.integer(line, 2, w) || !source.integer(line, 3, h))
                return false;
            if (w <= 0 || h <= 0) return source.fail(line, "a frame needs a size");
            // Names become keys of the plist's frames dictionary, where a repeated key would make
            // one of the two frames unreachable.
            for (const Frame& frame : atlas.frames)
                if (frame.name == line.words[1]) return source.fail(line, "frame " + frame.name + " again");
            atlas.frames.push_back({line.words[1], Canvas(w, h)});
        } else if (atlas.frames.empty()) {
            return source.fail(line, "a shape before the first frame");
        } else if (!readShape(source, line, atlas.frames.back().canvas)) {
            return false;
        }
    }
    // Checked after the loop because the size line may stand anywhere in the source; when there
    // are several, the last one counts.
    if (atlas.width <= 0 || atlas.height <= 0) return source.fail("no \"size W H\" of the atlas");
    if (atlas.frames.empty()) return source.fail("no frames");
    return true;
}

std::string framePlist(const AtlasSource& atlas, const std::vector<Placed>& placed, const std::string& png) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
        const Frame& frame = atlas.frames[i];
        int w = frame.canvas.width(), h = frame.canvas.height();
        // Frames are packed whole, without trimming, so the offset is zero and the source size
        // equals the frame size.
        out << "        <key>" << frame.name << "</key>\n        <dict>\n"
            << "            <key>frame</key><string>{{" << placed[i].x << ',' << placed[i].y << "},{" << w
            << ',' << h << "}}</string>\n"
            << "            <key>offset</key><string>{0,0}</string>\n"
            << "            <key>rotated</key><false/>\n"
            << "            <key>sourceSize</key><string>{" << w << ',' << h << "}</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key><integer>2</integer>\n"
        << "        <key>textureFileName</key><string>" << png << "</string>\n"
        << "        <key>size</key><string>{" << atlas.width << ',' << atlas.height << "}</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    return out.str();
}

} // namespace

bool buildAtlas(const fs::path& sourcePath, const fs::path& outBase) {
    Source source;
    AtlasSource atlas;
    if (!source.read(sourcePath) || !readAtlas(source, atlas)) return false;
    // These point into atlas.frames, which must not grow or move until packing is done.
    std::vector<const Canvas*> pictures;
    for (const Frame& frame : atlas.frames)
        pictures.push_back(&frame.canvas);
    auto page = packPage(pictures, atlas.width, atlas.height, kPadding);
    if (!page) return source.fail("the frames do not fit on the atlas");
    fs::path png = withExtension(outBase, ".png");
    // The plist is written only once the picture is saved, and names it without its folder.
    return savePng(page->canvas, png) && writeText(framePlist(atlas, page->placed, png.filename().string()),
                                                   withExtension(outBase, ".plist"));
}

} // namespace content
