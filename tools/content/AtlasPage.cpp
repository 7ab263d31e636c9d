/*
 * Packs drawn frames onto one texture page, saves it in the chosen format and writes a plist from
 * which each frame can be put back where it lay in its untrimmed picture. Trimming comes first and
 * records where the ink was; page writing then merges equal pictures, packs the rest, pastes them,
 * spreads their edges into the padding and maps the places back to the frames. The texture is
 * encoded by SDL_image, by the PNG writer or by the PVR code here, whose output can also be
 * wrapped in a zlib-packed CCZ container. Places and frames are matched by index.
 */
#include "AtlasPage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "Output.h"
#include "Packer.h"

namespace content {

namespace {

// Edge spreading uses one pixel on each side of a picture, so two pixels between neighbours give
// each its own border without overwriting the other's.
constexpr int kPadding = 2;
constexpr int kJpegQuality = 85;

// Lowest byte first, whatever the machine: 0x03525650 comes out as 50 56 52 03, which is "PVR" and
// a 3.
void put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// Highest byte first, as the CCZ header wants its numbers, unlike the PVR header inside it.
void put32BigEndian(std::string& out, std::uint32_t value) {
    for (int i = 3; i >= 0; --i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A version 3 PVR, straight alpha, one surface.
std::string pvrBytes(const Canvas& canvas, bool sixteenBits) {
    std::string out;
    put32(out, 0x03525650);
    put32(out, 0); // flags: not premultiplied
    // The pixel format takes eight bytes: four channel names, then the bits of each channel in the
    // same order, so "rgba" is followed by 4 4 4 4 or 8 8 8 8.
    const char* names = "rgba";
    int bits = sixteenBits ? 4 : 8;
    for (int i = 0; i < 4; ++i)
        out.push_back(names[i]);
    for (int i = 0; i < 4; ++i)
        out.push_back(char(bits));
    put32(out, 0); // colour space: linear
    put32(out, 0); // channel type: unsigned normalised bytes
    // Height goes before width in this header; swapping them would only show on pages that are not
    // square.
    put32(out, std::uint32_t(canvas.height()));
    put32(out, std::uint32_t(canvas.width()));
    for (int i = 0; i < 4; ++i)
        put32(out, 1); // depth, surfaces, faces, mipmaps
    put32(out, 0);     // no metadata
    for (const Rgba& p : canvas.pixels()) {
        if (sixteenBits) {
            // Keeps the top four bits of each channel, red highest. Red 255, green 128, blue 0,
            // alpha 255 gives 0xF80F, written low byte first as 0F F8.
            unsigned v = unsigned((p.r >> 4) << 12 | (p.g >> 4) << 8 | (p.b >> 4) << 4 | (p.a >> 4));
            out.push_back(char(v & 0xFF));
            out.push_back(char(v >> 8));
        } else {
            out.append({char(p.r), char(p.g), char(p.b), char(p.a)});
        }
    }
    return out;
}

std::string cczBytes(const std::string& raw) {
    // Starts as the worst case zlib may need; compress2 replaces it with the length really used,
    // and the resize below cuts the buffer to that.
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 9);
    packed.resize(size);
    std::string out = "CCZ!";
    // Given as single bytes because a string literal would end at its first zero. The first two
    // are the compression type, the last two the version.
    out.append({0, 0, 0, 2}); // zlib, version 2
    put32BigEndian(out, 0);
    // The unpacked length, so that a loader can allocate its buffer before inflating.
    put32BigEndian(out, std::uint32_t(raw.size()));
    return out + packed;
}

bool saveJpeg(const Canvas& canvas, const std::filesystem::path& path) {
    // The surface borrows the canvas's pixels instead of copying them, so the canvas must outlive
    // it. The cast is there because SDL takes a non-const pointer; saving only reads. The pitch
    // assumes rows without gaps.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba*>(canvas.pixels().data()), canvas.width(), canvas.height(), 32,
        canvas.width() * int(sizeof(Rgba)), SDL_PIXELFORMAT_RGBA32);
    // An error here is not reported by itself: if the folder is really missing, the save below
    // fails and reports it.
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    bool saved = surface && IMG_SaveJPG(surface, path.c_str(), kJpegQuality) == 0;
    if (!saved) std::fprintf(stderr, "content: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

// Copies a picture's outer pixels one pixel out into its padding, so a
// scaled or filtered draw of its edge blends with itself, not with the clear
// padding (no seams between background parts or tiles).
void extrudeEdges(Canvas& page, PackPlace at, int width, int height) {
    // Top and bottom rows come first, since the columns below copy their ends.
    for (int x = 0; x < width; ++x) {
        page.set(at.x + x, at.y - 1, page.at(at.x + x, at.y));
        page.set(at.x + x, at.y + height, page.at(at.x + x, at.y + height - 1));
    }
    // Runs from -1 to height inclusive to take in the rows just added, which fills the four
    // corners too. A 10 × 10 picture at (2, 2) ends up covering 1 to 12 both ways.
    for (int y = -1; y <= height; ++y) {
        page.set(at.x - 1, at.y + y, page.at(at.x, at.y + y));
        page.set(at.x + width, at.y + y, page.at(at.x + width - 1, at.y + y));
    }
}

// %g drops trailing zeros, so whole offsets print as "3" and halves as "0.5".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string frameEntry(const AtlasFrame& frame, PackPlace place) {
    int w = frame.picture.width(), h = frame.picture.height();
    // The distance from the untrimmed picture's centre to the ink's centre, with y turned to point
    // up. For 20 × 10 ink at left 10, top 5 of a 100 × 80 picture it is 10 + 10 - 50 = -30 and 40
    // - (5 + 5) = 30. Dividing by 2.0 keeps the half pixels of odd sizes.
    double offsetX = frame.left + w / 2.0 - frame.sourceWidth / 2.0;
    double offsetY = frame.sourceHeight / 2.0 - (frame.top + h / 2.0);
    std::ostringstream out;
    out << "    <key>" << frame.name << "</key>\n    <dict>\n"
        << "      <key>frame</key><string>{{" << place.x << ',' << place.y << "},{" << w << ',' << h
        << "}}</string>\n"
        << "      <key>offset</key><string>{" << number(offsetX) << ',' << number(offsetY) << "}</string>\n"
        << "      <key>rotated</key><false/>\n"
        << "      <key>sourceColorRect</key><string>{{" << frame.left << ',' << frame.top << "},{" << w << ','
        << h << "}}</string>\n"
        << "      <key>sourceSize</key><string>{" << frame.sourceWidth << ',' << frame.sourceHeight
        << "}</string>\n    </dict>\n";
    return out.str();
}

// Needs one place for each frame, not for each distinct picture.
std::string plistText(const std::vector<AtlasFrame>& frames, const std::vector<PackPlace>& places,
                      const Packing& packing, const std::string& texture) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (std::size_t i = 0; i < frames.size(); ++i)
        out << frameEntry(frames[i], places[i]);
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>format</key><integer>2</integer>\n"
        << "    <key>realTextureFileName</key><string>" << texture << "</string>\n"
        << "    <key>size</key><string>{" << packing.width << ',' << packing.height << "}</string>\n"
        << "    <key>textureFileName</key><string>" << texture << "</string>\n"
        << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

} // namespace

AtlasFrame trimmed(std::string name, const Canvas& picture) {
    // The box starts inside out, so the first pixel with any alpha sets all four sides; x1 still
    // at -1 afterwards means there was none.
    int x0 = picture.width(), y0 = picture.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.at(x, y).a)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) x0 = y0 = x1 = y1 = 0;
    // Both ends of the box are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide, and the
    // all-zero box of a clear picture becomes 1 × 1.
    return {std::move(name), picture.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1), x0, y0, picture.width(),
            picture.height()};
}

const char* textureExtension(TextureFormat format) {
    switch (format) {
    case TextureFormat::Png:
        return ".png";
    case TextureFormat::Jpeg:
        return ".jpg";
    case TextureFormat::Pvr4444:
        return ".pvr";
    case TextureFormat::PvrCcz8888:
        return ".pvr.ccz";
    }
    return ".png";
}

bool saveTexture(const Canvas& canvas, const std::filesystem::path& path, TextureFormat format) {
    switch (format) {
    case TextureFormat::Png:
        return savePng(canvas, path);
    case TextureFormat::Jpeg:
        return saveJpeg(canvas, path);
    case TextureFormat::Pvr4444:
        return writeText(pvrBytes(canvas, true), path);
    case TextureFormat::PvrCcz8888:
        return writeText(cczBytes(pvrBytes(canvas, false)), path);
    }
    return false;
}

bool writeAtlasPage(const std::vector<AtlasFrame>& frames, const std::filesystem::path& base,
                    TextureFormat format, int maxSide) {
    // Pictures drawn twice (a pose held over several frames) are packed once.
    std::map<std::string, std::size_t> seen;
    // For each frame, the index of its picture among the distinct ones: frames A, B, A give
    // pictures A, B and indices 0, 1, 0.
    std::vector<std::size_t> pictureOf(frames.size());
    std::vector<const Canvas*> pictures;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Canvas& picture = frames[i].picture;
        // The size is part of the key because the bytes alone cannot tell a 2 × 8 picture from a 4
        // × 4 one with the same pixels.
        std::string key = std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + ":" +
                          std::string(reinterpret_cast<const char*>(picture.pixels().data()),
                                      picture.pixels().size() * sizeof(Rgba));
        // An existing entry is left alone, so found->second is the first equal picture's index; a
        // new entry gets the index the push below will fill.
        auto [found, added] = seen.emplace(std::move(key), pictures.size());
        if (added) pictures.push_back(&picture);
        pictureOf[i] = found->second;
    }
    std::vector<PackSize> sizes;
    for (const Canvas* picture : pictures)
        sizes.push_back({picture->width(), picture->height()});
    std::optional<Packing> packing = packRectangles(sizes, kPadding, maxSide);
    if (!packing) {
        std::fprintf(stderr, "content: the frames of %s do not fit on a %d × %d page\n", base.c_str(),
                     maxSide, maxSide);
        return false;
    }
    Canvas page(packing->width, packing->height);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Pasting must come first, as the edge spreading reads its pixels back from the page.
        page.paste(*pictures[i], packing->places[i].x, packing->places[i].y);
        extrudeEdges(page, packing->places[i], pictures[i]->width(), pictures[i]->height());
    }
    // Goes back from distinct pictures to frames: repeated ones share a place but keep their own
    // names and offsets.
    std::vector<PackPlace> places;
    for (std::size_t index : pictureOf)
        places.push_back(packing->places[index]);
    std::filesystem::path texture = withExtension(base, textureExtension(format));
    // A texture that cannot be saved stops the plist from being written.
    return saveTexture(page, texture, format) &&
           writeText(plistText(frames, places, *packing, texture.filename().string()),
                     withExtension(base, ".plist"));
}

} // namespace content
