#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The plain data of skeletal animation, as read from an armature data file
// (docs/skeleton-data.md). Every value is already in the engine's convention:
// y up, angles in clockwise degrees, lengths in points.

// The placement of a bone in its parent bone's space (root bones: in the
// armature's space), and the pivot of its display.
struct BoneValues {
    float x = 0;
    float y = 0;
    float skewX = 0; // rotation of the bone's y axis
    float skewY = 0; // rotation of the bone's x axis (the bone's direction)
    float scaleX = 1;
    float scaleY = 1;
    // The point of the display that sits on the bone's origin, from the
    // display's top-left corner (y up, so usually negative).
    float pivotX = 0;
    float pivotY = 0;

    bool operator==(const BoneValues&) const = default;
};

// What a bone can show: a sprite frame by name, or a nested armature.
struct DisplayData {
    std::string name;
    bool isArmature = false;
};

struct BoneData {
    std::string name;
    std::string parent; // "" for a root bone
    BoneValues rest;
    int z = 0;
    std::vector<DisplayData> displays;
};

// The display index that hides a bone's display.
inline constexpr int kHiddenDisplay = -1;

struct KeyFrame {
    BoneValues values;
    int displayIndex = 0;
    int z = 0;
    float duration = 1;          // in frames
    std::optional<float> easing; // none: the movement's easing, else linear
};

// The key frames of one bone in one movement, in time order.
struct BoneTimeline {
    std::string bone;
    std::vector<KeyFrame> frames;
};

struct MovementData {
    std::string name;
    float duration = 1;      // raw duration in frames
    float durationTo = 0;    // frames of the blend from the previous pose
    float durationTween = 0; // frames the movement is played over (0: its raw duration)
    bool loop = false;
    std::optional<float> easing;
    std::vector<BoneTimeline> timelines;

    // The timeline of a bone, or nullptr when the movement leaves it at rest.
    const BoneTimeline* timelineFor(const std::string& bone) const;
};

struct ArmatureData {
    std::string name;
    float frameRate = 24;                // of the file the armature came from
    std::vector<BoneData> bones;         // parents before their children
    std::vector<MovementData> movements; // in file order: the movement indices

    // The index of a bone by name, or -1.
    int boneIndex(const std::string& bone) const;
};

} // namespace engine
