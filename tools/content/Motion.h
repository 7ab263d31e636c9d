#pragma once

#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace content {

// How the parts of a drawing move over the frames of one animation: key
// frames and waves per part (an element id) and property.
//
//   <wz:key frame="13" target="body" scale="1.2 0.7"/>   values from this frame on,
//                                                        blended linearly to the next key
//   <wz:wave target="eyes" move="0 1" period="16" phase="0.25"/>
//                                                        adds amplitude × sin(2π (frame / period + phase))
//
// Properties: move "DX DY" (units), scale "SX SY" (about the part's pivot;
// a wave adds to 1), rotate "DEGREES" (clockwise, about the pivot), opacity
// "A" (keys only). A part's pivot is its "wz:pivot" attribute ("X Y", its
// own units), else (0, 0).
class Motion {
  public:
    // Reads the "wz:key" and "wz:wave" children of `anim`; false with the
    // reason in `error` on a malformed one.
    bool read(const tinyxml2::XMLElement& anim, std::string& error);

    struct Pose {
        double moveX = 0, moveY = 0, scaleX = 1, scaleY = 1, rotate = 0, opacity = 1;
        bool moved = false, faded = false;
    };
    // The pose of `target` at `frame`; untouched parts keep the rest pose.
    Pose poseAt(const std::string& target, int frame) const;
    bool moves(const std::string& target) const { return tracks_.count(target) || waves_.count(target); }

  private:
    struct Key {
        int frame;
        std::vector<double> values;
    };
    struct Wave {
        std::string property;
        std::vector<double> amplitude;
        double period, phase;
    };
    std::vector<double> valueAt(const std::vector<Key>& keys, int frame) const;

    std::map<std::string, std::map<std::string, std::vector<Key>>> tracks_; // target -> property -> keys
    std::map<std::string, std::vector<Wave>> waves_;
};

// "1 2.5" -> {1, 2.5}; false when a word is not a number.
bool parseNumbers(const char* text, std::vector<double>& values);

} // namespace content
