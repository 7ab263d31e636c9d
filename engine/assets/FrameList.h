#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Dictionary;

// One frame of a texture packer's frame list, in pixels.
struct FrameListEntry {
    std::string name;
    Rect rect;
    bool rotated = false;
    Point offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// What a frame-list plist says: its frames and the texture it names ("" when
// its metadata names none).
struct FrameList {
    std::vector<FrameListEntry> frames;
    std::string textureFileName;
};

// Reads the frame-list formats 0 to 3:
// - 0: "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth",
//   "originalHeight" (numbers);
// - 1 and 2: "frame" ("{{x,y},{w,h}}"), "offset" ("{x,y}"), "sourceSize"
//   ("{w,h}"), and in 2 "rotated";
// - 3: "textureRect", "spriteOffset", "spriteSourceSize", "textureRotated",
//   "aliases".
// The texture is the metadata's "realTextureFileName", else its
// "textureFileName". Frames that cannot be read are left out; the faults of
// the file make one log line naming `fileName`. Returns false (logged) when
// there is no "frames" dictionary or the format is unknown.
bool readFrameList(const Dictionary& plist, const std::string& fileName, FrameList& list);

} // namespace engine
