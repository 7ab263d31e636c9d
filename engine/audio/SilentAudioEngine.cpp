/*
 * Follows the audio rules with plain fields and no playback: a counter for ids, two volumes and
 * two flags for music. The paused flag is set only while music is started.
 */
#include "engine/audio/SilentAudioEngine.h"

namespace engine {

unsigned SilentAudioEngine::playEffect(const std::string& path, bool) {
    // A missing sound uses up no id: found, missing, found gives 1, 0, 2.
    return resolveSound(path).empty() ? 0 : ++lastId_;
}

void SilentAudioEngine::stopEffect(unsigned) {}

void SilentAudioEngine::preloadEffect(const std::string& path) { resolveSound(path); }

void SilentAudioEngine::unloadEffect(const std::string&) {}

void SilentAudioEngine::pauseAllEffects() {}

void SilentAudioEngine::resumeAllEffects() {}

void SilentAudioEngine::setEffectsVolume(float volume) { effectsVolume_ = clampVolume(volume); }

float SilentAudioEngine::getEffectsVolume() { return effectsVolume_; }

void SilentAudioEngine::playBackgroundMusic(const std::string& path, bool) {
    // An unresolved name leaves the current music state as it was.
    if (resolveSound(path).empty()) return;
    musicStarted_ = true;
    // New music starts unpaused even if the previous music was paused.
    musicPaused_ = false;
}

void SilentAudioEngine::stopBackgroundMusic() {
    musicStarted_ = false;
    musicPaused_ = false;
}

void SilentAudioEngine::pauseBackgroundMusic() { musicPaused_ = musicStarted_; }

void SilentAudioEngine::resumeBackgroundMusic() { musicPaused_ = false; }

void SilentAudioEngine::setBackgroundMusicVolume(float volume) { musicVolume_ = clampVolume(volume); }

float SilentAudioEngine::getBackgroundMusicVolume() { return musicVolume_; }

bool SilentAudioEngine::isBackgroundMusicPlaying() { return musicStarted_ && !musicPaused_; }

} // namespace engine
