/*
 * Adds an entry to one list for every operation called on it and lets the silent engine do the
 * work, so ids, volumes and music state follow that engine's rules. Actions are noted before they
 * are forwarded, with the arguments as given; getters are forwarded first, because their entry
 * holds the answer. The base version is named explicitly in each override, since a plain call
 * would come back here without end.
 */
#include "engine/audio/RecordingAudioEngine.h"

namespace engine {

// Matches the whole name exactly and returns copies, which stay valid after clearCalls(); an
// unknown name gives an empty list.
std::vector<AudioCall> RecordingAudioEngine::callsTo(const std::string& operation) const {
    std::vector<AudioCall> matching;
    for (const AudioCall& call : calls_)
        if (call.operation == operation) matching.push_back(call);
    return matching;
}

void RecordingAudioEngine::record(const char* operation, std::string path, float number) {
    calls_.push_back(AudioCall{operation, std::move(path), number});
}

// The entry is made even when the sound is missing and 0 is returned. Its number is the loop flag,
// not the id handed out.
unsigned RecordingAudioEngine::playEffect(const std::string& path, bool loop) {
    record("playEffect", path, loop ? 1.0f : 0.0f);
    return SilentAudioEngine::playEffect(path, loop);
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    // A float holds whole numbers exactly only up to 16777216, far beyond the ids a short run
    // reaches.
    record("stopEffect", {}, static_cast<float>(id));
    SilentAudioEngine::stopEffect(id);
}

void RecordingAudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
    SilentAudioEngine::preloadEffect(path);
}

void RecordingAudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
    SilentAudioEngine::unloadEffect(path);
}

void RecordingAudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    SilentAudioEngine::pauseAllEffects();
}

void RecordingAudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    SilentAudioEngine::resumeAllEffects();
}

// The volume is noted before clamping: setting 1.5 records 1.5, while getEffectsVolume then
// records and returns 1.
void RecordingAudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume", {}, volume);
    SilentAudioEngine::setEffectsVolume(volume);
}

float RecordingAudioEngine::getEffectsVolume() {
    float volume = SilentAudioEngine::getEffectsVolume();
    record("getEffectsVolume", {}, volume);
    return volume;
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", path, loop ? 1.0f : 0.0f);
    SilentAudioEngine::playBackgroundMusic(path, loop);
}

void RecordingAudioEngine::stopBackgroundMusic() {
    record("stopBackgroundMusic");
    SilentAudioEngine::stopBackgroundMusic();
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    SilentAudioEngine::pauseBackgroundMusic();
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    SilentAudioEngine::resumeBackgroundMusic();
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume", {}, volume);
    SilentAudioEngine::setBackgroundMusicVolume(volume);
}

float RecordingAudioEngine::getBackgroundMusicVolume() {
    float volume = SilentAudioEngine::getBackgroundMusicVolume();
    record("getBackgroundMusicVolume", {}, volume);
    return volume;
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() {
    bool playing = SilentAudioEngine::isBackgroundMusicPlaying();
    record("isBackgroundMusicPlaying", {}, playing ? 1.0f : 0.0f);
    return playing;
}

} // namespace engine
