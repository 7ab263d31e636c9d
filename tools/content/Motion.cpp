/*
 * Turns the key and wave elements of one animation into tables by part, then computes a part's
 * pose at any frame from them. Reading checks the number of values and keeps keys sorted by frame,
 * and the evaluation relies on both without checking again. Key values replace the rest pose first
 * and waves are added on top, so a part can have both.
 */
#include "Motion.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

namespace content {

namespace {

constexpr const char* kProperties[] = {"move", "scale", "rotate", "opacity"};

std::size_t arity(const std::string& property) { return property == "move" || property == "scale" ? 2 : 1; }

} // namespace

// Empty text succeeds with no values, so callers must check the count. After a failure `values`
// holds the words before the bad one.
bool parseNumbers(const char* text, std::vector<double>& values) {
    values.clear();
    if (!text) return false;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        char* end = nullptr;
        double value = std::strtod(word.c_str(), &end);
        // The first test catches a word with no number at all, the second one with a tail, such as
        // "12px".
        if (end == word.c_str() || *end) return false;
        values.push_back(value);
    }
    return true;
}

bool Motion::read(const tinyxml2::XMLElement& anim, std::string& error) {
    for (const tinyxml2::XMLElement* child = anim.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        std::string kind = child->Name();
        if (kind != "wz:key" && kind != "wz:wave") continue;
        const char* target = child->Attribute("target");
        if (!target) return error = kind + " without a target", false;
        for (const char* property : kProperties) {
            const char* text = child->Attribute(property);
            if (!text) continue;
            std::vector<double> values;
            if (!parseNumbers(text, values) || values.size() != arity(property))
                return error = kind + " " + property + "=\"" + text + "\" is not " +
                               std::to_string(arity(property)) + " number(s)",
                       false;
            if (kind == "wz:key") {
                // A track is created only together with a key, so valueAt can use front() and
                // back() freely. A key without "frame" is at 0.
                auto& keys = tracks_[target][property];
                keys.push_back({child->IntAttribute("frame"), values});
                // Keys may come in any order in the file. The stable sort keeps keys of the same
                // frame in file order, which makes a jump possible: that frame shows the first of
                // them, and later frames blend from the last.
                std::stable_sort(keys.begin(), keys.end(),
                                 [](const Key& a, const Key& b) { return a.frame < b.frame; });
            } else {
                double period = child->DoubleAttribute("period", 0);
                // poseAt divides by the period.
                if (period <= 0) return error = "wz:wave without a positive period", false;
                waves_[target].push_back({property, values, period, child->DoubleAttribute("phase", 0)});
            }
        }
    }
    return true;
}

std::vector<double> Motion::valueAt(const std::vector<Key>& keys, int frame) const {
    if (frame <= keys.front().frame) return keys.front().values;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (frame > keys[i].frame) continue;
        // Here the frame is after key i - 1 and not after key i, so the divisor is above 0 even
        // with repeated frames. Keys of 1 at frame 10 and 3 at frame 20 give t = 0.5 and the value
        // 2 at frame 15.
        double t = double(frame - keys[i - 1].frame) / double(keys[i].frame - keys[i - 1].frame);
        std::vector<double> blended(keys[i].values.size());
        for (std::size_t c = 0; c < blended.size(); ++c)
            blended[c] = keys[i - 1].values[c] + (keys[i].values[c] - keys[i - 1].values[c]) * t;
        return blended;
    }
    return keys.back().values;
}

Motion::Pose Motion::poseAt(const std::string& target, int frame) const {
    Pose pose;
    if (auto found = tracks_.find(target); found != tracks_.end()) {
        for (const auto& [property, keys] : found->second) {
            std::vector<double> v = valueAt(keys, frame);
            if (property == "move") pose.moveX = v[0], pose.moveY = v[1];
            if (property == "scale") pose.scaleX = v[0], pose.scaleY = v[1];
            if (property == "rotate") pose.rotate = v[0];
            // The flag tells a part with opacity keys from one that merely has the default opacity
            // of 1.
            if (property == "opacity") pose.opacity = v[0], pose.faded = true;
        }
        pose.moved = true;
    }
    if (auto found = waves_.find(target); found != waves_.end()) {
        for (const Wave& wave : found->second) {
            // The phase is a fraction of a period: with period 16 and phase 0.25 the sine is 1 at
            // frame 0, 0 at frame 4 and -1 at frame 8.
            double s = std::sin(2 * std::numbers::pi * (frame / wave.period + wave.phase));
            if (wave.property == "move")
                pose.moveX += wave.amplitude[0] * s, pose.moveY += wave.amplitude[1] * s;
            if (wave.property == "scale")
                pose.scaleX += wave.amplitude[0] * s, pose.scaleY += wave.amplitude[1] * s;
            if (wave.property == "rotate") pose.rotate += wave.amplitude[0] * s;
        }
        pose.moved = true;
    }
    return pose;
}

} // namespace content
