#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Canvas.h"

namespace content {

// One picture of an atlas: trimmed to its ink, with where the ink lay in the
// untrimmed picture.
struct AtlasFrame {
    std::string name;
    Canvas picture;
    int left = 0, top = 0;         // the ink's corner in the untrimmed picture
    int sourceWidth, sourceHeight; // the untrimmed picture
};

// Trims a drawn picture to the pixels that are not clear (a clear picture
// keeps one clear pixel).
AtlasFrame trimmed(std::string name, const Canvas& picture);

enum class TextureFormat { Png, Jpeg, Pvr4444, PvrCcz8888 };

// The extension of the texture file (".png", ".jpg", ".pvr", ".pvr.ccz").
const char* textureExtension(TextureFormat format);

// Packs the frames on one page and writes `base` + the texture extension and
// `base` + ".plist" (frame list format 2, offsets from the untrimmed centre,
// y up). False (reported) when they do not fit on a `maxSide` page or a file
// cannot be written.
bool writeAtlasPage(const std::vector<AtlasFrame>& frames, const std::filesystem::path& base,
                    TextureFormat format, int maxSide);

// Writes a picture as the format says; false (reported) on failure.
bool saveTexture(const Canvas& canvas, const std::filesystem::path& path, TextureFormat format);

} // namespace content
