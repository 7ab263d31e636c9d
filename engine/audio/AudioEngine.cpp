/*
 * Holds the one backend that callers reach through shared(), picks it at the first call that finds
 * none, and gives backends their common volume and name checks.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FileUtils.h"
#include "engine/audio/SdlMixerAudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> backend;
    return backend;
}

} // namespace

AudioEngine& AudioEngine::shared() {
    std::unique_ptr<AudioEngine>& backend = installed();
    if (!backend) backend = SdlMixerAudioEngine::open();
    if (!backend) {
        log("AudioEngine: no audio device; sound is silent");
        backend = std::make_unique<SilentAudioEngine>();
    }
    return *backend;
}

// The previous backend is destroyed here, so a reference kept from an earlier shared() must not be
// used afterwards.
void AudioEngine::install(std::unique_ptr<AudioEngine> backend) { installed() = std::move(backend); }

float AudioEngine::clampVolume(float volume) {
    // std::clamp would return NaN unchanged, so it is made 0 first; 1.5 gives 1.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

std::string AudioEngine::resolveSound(const std::string& path) {
    std::string full = FileUtils::shared().fullPathForFilename(path);
    if (full.empty()) log("AudioEngine: sound %s not found", path.c_str());
    return full;
}

} // namespace engine
