/*
 * Turns the bytes of an armature XML file into ArmatureData in the engine's conventions, with
 * fallbacks where attributes are missing or unusable. The entry point parses the document, reads
 * the armatures with their bones, then attaches the movements to them. That order matters: a
 * timeline is matched to its bone by name, and its key frames take their defaults from that bone's
 * rest values. The helpers keep no state between calls. Input that yields no armature ends in a
 * log line and an empty vector.
 */
#include "engine/skeleton/SkeletonXmlReader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <tinyxml2.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

constexpr float kDefaultFrameRate = 24;
// Longer than any movement (over ten hours at 24 frames a second), short
// enough to count in an int.
constexpr float kMaxFrames = 1e6f;

// "inf" and "nan" parse as numbers; they would poison every later step.
float floatAttribute(const XMLElement* element, const char* name, float fallback) {
    float value = fallback;
    // The query leaves `value` untouched when the attribute is missing or not a number, so the
    // fallback survives.
    element->QueryFloatAttribute(name, &value);
    return std::isfinite(value) ? value : fallback;
}

// A frame count kept within `least` and kMaxFrames: with `least` 0, "-5" becomes 0 and "5000000"
// becomes 1000000.
float framesAttribute(const XMLElement* element, const char* name, float fallback, float least) {
    return std::clamp(floatAttribute(element, name, fallback), least, kMaxFrames);
}

int intAttribute(const XMLElement* element, const char* name, int fallback) {
    int value = fallback;
    element->QueryIntAttribute(name, &value);
    return value;
}

// Keeps "not given" apart from 0: twE="0" is an easing of its own, while a missing, unparsable or
// non-finite one gives nullopt and leaves the choice to the next level.
std::optional<float> optionalFloat(const XMLElement* element, const char* name) {
    float value = 0;
    if (element->QueryFloatAttribute(name, &value) != tinyxml2::XML_SUCCESS || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string textAttribute(const XMLElement* element, const char* name) {
    const char* value = element->Attribute(name);
    // Attribute() gives null when the attribute is missing, which a std::string must not be built
    // from. For `parent`, the empty string then means a root bone.
    return value ? value : "";
}

// Files are written in stage coordinates (y down); the engine's y is up.
// Clockwise angles stay clockwise under that flip.
BoneValues readValues(const XMLElement* element, const BoneValues& fallback) {
    BoneValues values;
    values.x = floatAttribute(element, "x", fallback.x);
    // The fallback is already y up, so it is negated into file terms and the result negated back.
    // With a fallback of 12, a missing y gives -(-12) = 12, and y="30" gives -30. pivotY works the
    // same way.
    values.y = -floatAttribute(element, "y", -fallback.y);
    values.skewX = floatAttribute(element, "kX", fallback.skewX);
    values.skewY = floatAttribute(element, "kY", fallback.skewY);
    values.scaleX = floatAttribute(element, "cX", fallback.scaleX);
    values.scaleY = floatAttribute(element, "cY", fallback.scaleY);
    values.pivotX = floatAttribute(element, "pX", fallback.pivotX);
    values.pivotY = -floatAttribute(element, "pY", -fallback.pivotY);
    return values;
}

BoneData readBone(const XMLElement* element) {
    BoneData bone;
    bone.name = textAttribute(element, "name");
    bone.parent = textAttribute(element, "parent");
    bone.rest = readValues(element, BoneValues{});
    bone.z = intAttribute(element, "z", 0);
    // Displays keep their file order, because the display index of a key frame counts in it.
    for (const XMLElement* d = element->FirstChildElement("d"); d; d = d->NextSiblingElement("d"))
        bone.displays.push_back({textAttribute(d, "name"), intAttribute(d, "isArmature", 0) == 1});
    return bone;
}

// The index of the first bone of each name.
std::unordered_map<std::string, std::size_t> indexByName(const std::vector<BoneData>& bones) {
    std::unordered_map<std::string, std::size_t> indices;
    for (std::size_t i = 0; i < bones.size(); ++i)
        indices.emplace(bones[i].name, i);
    return indices;
}

// Whether following parents up from bone `start` comes back to it.
bool inParentCycle(const std::vector<BoneData>& bones,
                   const std::unordered_map<std::string, std::size_t>& indices, std::size_t start) {
    std::size_t at = start;
    // The step limit ends a walk that runs into a cycle `start` is not part of. With A under B,
    // and B and C under each other, a walk from A circles B and C without meeting A and gives
    // false, so A keeps its parent.
    for (std::size_t steps = 0; steps < bones.size(); ++steps) {
        auto parent = indices.find(bones[at].parent);
        if (bones[at].parent.empty() || parent == indices.end()) return false;
        at = parent->second;
        if (at == start) return true;
    }
    return false;
}

// Makes roots of the bones whose parent does not exist and of the bones of a parent cycle, with a log
// line each. The descendants of those bones keep their parents.
void breakBadParents(std::vector<BoneData>& bones, const std::string& armature, const std::string& fileName) {
    const auto indices = indexByName(bones);
    // All cycles are found before any parent is cleared. Clearing while searching would open a
    // cycle at its first bone, and the others would no longer count as cyclic: with A and B under
    // each other, both become roots.
    std::vector<bool> cyclic(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i)
        cyclic[i] = inParentCycle(bones, indices, i);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        BoneData& bone = bones[i];
        if (bone.parent.empty()) continue;
        if (!indices.contains(bone.parent)) {
            log("SkeletonXml: %s: bone %s of armature %s has no parent %s; made a root", fileName.c_str(),
                bone.name.c_str(), armature.c_str(), bone.parent.c_str());
        } else if (cyclic[i]) {
            log("SkeletonXml: %s: bone %s of armature %s is in a cycle of parents (through %s); made a root",
                fileName.c_str(), bone.name.c_str(), armature.c_str(), bone.parent.c_str());
        } else {
            continue;
        }
        bone.parent.clear();
    }
}

// Orders bones so that every parent comes before its children; siblings keep their file order.
std::vector<BoneData> parentsFirst(std::vector<BoneData> bones, const std::string& armature,
                                   const std::string& fileName) {
    breakBadParents(bones, armature, fileName);
    std::vector<BoneData> ordered;
    std::unordered_set<std::string> placedNames;
    std::vector<bool> placed(bones.size(), false);
    // Each pass places the bones whose parent is already placed, until a pass places none. File
    // order C (under B), B (under A), A takes three passes to give A, B, C, and a fourth to stop.
    // No bone is left over, since after breakBadParents every chain of parents ends at a root.
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < bones.size(); ++i) {
            if (placed[i] || (!bones[i].parent.empty() && !placedNames.contains(bones[i].parent))) continue;
            // The name is recorded before the bone is moved from; testing `placed[i]` first keeps
            // later passes from reading the emptied bone.
            placedNames.insert(bones[i].name);
            ordered.push_back(std::move(bones[i]));
            placed[i] = progress = true;
        }
    }
    return ordered;
}

BoneTimeline readTimeline(const XMLElement* element, const BoneData* bone) {
    BoneTimeline timeline;
    timeline.bone = textAttribute(element, "name");
    // Attributes a key frame leaves out take the bone's rest values, not those of the key frame
    // before it.
    const BoneValues rest = bone ? bone->rest : BoneValues{};
    const int restZ = bone ? bone->z : 0;
    for (const XMLElement* f = element->FirstChildElement("f"); f; f = f->NextSiblingElement("f")) {
        KeyFrame frame;
        frame.values = readValues(f, rest);
        frame.displayIndex = intAttribute(f, "dI", 0);
        frame.z = intAttribute(f, "z", restZ);
        // Zero is allowed here, unlike for a movement's own duration.
        frame.duration = framesAttribute(f, "dr", 1, 0);
        frame.easing = optionalFloat(f, "twE");
        timeline.frames.push_back(frame);
    }
    return timeline;
}

MovementData readMovement(const XMLElement* element, const ArmatureData& armature) {
    MovementData movement;
    movement.name = textAttribute(element, "name");
    // A movement shorter than one frame would divide time by zero.
    movement.duration = framesAttribute(element, "dr", 1, 1);
    movement.durationTo = framesAttribute(element, "to", 0, 0);
    movement.durationTween = framesAttribute(element, "drTW", 0, 0);
    movement.loop = intAttribute(element, "lp", 0) == 1;
    movement.easing = optionalFloat(element, "twE");
    for (const XMLElement* b = element->FirstChildElement("b"); b; b = b->NextSiblingElement("b")) {
        int bone = armature.boneIndex(textAttribute(b, "name"));
        if (bone < 0) continue; // animates nothing we have
        // The pointer is used only during the call; the timeline stores the bone's name, so it
        // stays valid when the armature is moved or copied.
        movement.timelines.push_back(readTimeline(b, &armature.bones[static_cast<std::size_t>(bone)]));
    }
    return movement;
}

std::vector<ArmatureData> readArmatures(const XMLElement* list, float frameRate,
                                        const std::string& fileName) {
    std::vector<ArmatureData> armatures;
    for (const XMLElement* a = list->FirstChildElement("armature"); a;
         a = a->NextSiblingElement("armature")) {
        ArmatureData armature;
        armature.name = textAttribute(a, "name");
        if (armature.name.empty()) {
            log("SkeletonXml: %s: an armature without a name was skipped", fileName.c_str());
            continue;
        }
        armature.frameRate = frameRate;
        std::vector<BoneData> bones;
        for (const XMLElement* b = a->FirstChildElement("b"); b; b = b->NextSiblingElement("b"))
            bones.push_back(readBone(b));
        // Sorting has to be done before movements are read and bones are built, as
        // Armature::buildBones looks up each parent among the bones already made.
        armature.bones = parentsFirst(std::move(bones), armature.name, fileName);
        armatures.push_back(std::move(armature));
    }
    return armatures;
}

// Appends movements to the armature named by each animation element; one that matches no armature
// is ignored. Two elements for the same armature add up: with 2 and 3 movements, they get indices
// 0 to 4.
void readAnimations(const XMLElement* root, std::vector<ArmatureData>& armatures) {
    const XMLElement* list = root->FirstChildElement("animations");
    for (const XMLElement* a = list ? list->FirstChildElement("animation") : nullptr; a;
         a = a->NextSiblingElement("animation")) {
        const std::string name = textAttribute(a, "name");
        for (ArmatureData& armature : armatures) {
            if (armature.name != name) continue;
            for (const XMLElement* m = a->FirstChildElement("mov"); m; m = m->NextSiblingElement("mov"))
                armature.movements.push_back(readMovement(m, armature));
            // Among armatures of the same name the first takes the movements, which is also the
            // one ArmatureDataManager keeps.
            break;
        }
    }
}

} // namespace

std::vector<ArmatureData> readSkeletonXml(std::string_view bytes, const std::string& fileName) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // The length is passed because a string_view need not end in a null character. Empty input is
    // a parse error too, and ends here.
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        log("SkeletonXml: %s is not a valid armature file: %s", fileName.c_str(), doc.ErrorStr());
        return {};
    }
    const XMLElement* root = doc.RootElement();
    if (!root) {
        log("SkeletonXml: %s has no root element", fileName.c_str());
        return {};
    }
    float frameRate = floatAttribute(root, "frameRate", kDefaultFrameRate);
    // The rate turns seconds into frames, so zero or a negative value would stop the clock or run
    // it backwards.
    if (frameRate <= 0) frameRate = kDefaultFrameRate;
    const XMLElement* list = root->FirstChildElement("armatures");
    if (!list || !list->FirstChildElement("armature")) {
        log("SkeletonXml: %s holds no armature", fileName.c_str());
        return {};
    }
    std::vector<ArmatureData> armatures = readArmatures(list, frameRate, fileName);
    readAnimations(root, armatures);
    // The result holds its own copies of all text, so it outlives `doc` and `bytes`.
    return armatures;
}

} // namespace engine
