/*
 * Brings a finished sound to its role's loudness by measuring it, applying one gain to all samples
 * and measuring again to check the peak.
 */
#include "SoundLevel.h"

#include <cmath>
#include <cstdio>

namespace content {

namespace {

const RoleLevel kRoles[] = {
    {Role::Music, "music", -16.0, 1.0},
    {Role::Repeating, "repeating", -36.5, 1.0},
    {Role::Event, "event", -28.0, 2.5},
    {Role::Warning, "warning", -26.5, 1.0},
};

} // namespace

const RoleLevel* roleNamed(const std::string& name) {
    for (const RoleLevel& level : kRoles)
        if (level.role != Role::Music && name == level.name) return &level;
    return nullptr;
}

const RoleLevel& roleLevel(Role role) {
    for (const RoleLevel& level : kRoles)
        if (level.role == role) return level;
    return kRoles[0];
}

std::optional<Loudness> setLevel(LevelledSound& sound, const std::string& name) {
    Loudness measured = measureMono(sound.samples);
    // Silence measures -inf, from which no finite gain could be worked out.
    if (!std::isfinite(measured.integrated)) {
        std::fprintf(stderr, "content: %s is silent\n", name.c_str());
        return std::nullopt;
    }
    double target = roleLevel(sound.role).loudness + sound.nudge;
    // An event nudged by 1 aims at -27; measured at -20 it needs -7 dB, a factor of about 0.447.
    float gain = float(gainOf(target - measured.integrated));
    for (float& sample : sound.samples)
        sample *= gain;
    Loudness made = measureMono(sound.samples);
    // The samples are already scaled when this refuses them.
    if (made.truePeak > kMaxFileTruePeak) {
        std::fprintf(stderr, "content: %s at %.1f LUFS peaks at %.1f dBTP, above %.1f: make it less spiky\n",
                     name.c_str(), target, made.truePeak, kMaxFileTruePeak);
        return std::nullopt;
    }
    return made;
}

} // namespace content
