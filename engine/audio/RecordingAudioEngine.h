#pragma once

#include <string>
#include <vector>

#include "engine/audio/SilentAudioEngine.h"

namespace engine {

// One call made on a RecordingAudioEngine.
struct AudioCall {
    std::string operation; // the operation's name, e.g. "playEffect"
    std::string path;      // the sound name given, "" for operations without one
    // The other argument or the answer: the loop flag (0/1) of the play calls, the id of stopEffect,
    // the volume of the volume calls, the value returned by the getters; 0 otherwise.
    float number = 0.0f;

    bool operator==(const AudioCall&) const = default;
};

// The tests' backend: behaves as the silent one and keeps every call, getters included, in order.
class RecordingAudioEngine : public SilentAudioEngine {
  public:
    const std::vector<AudioCall>& calls() const { return calls_; }
    // The calls of one operation, in order.
    std::vector<AudioCall> callsTo(const std::string& operation) const;
    void clearCalls() { calls_.clear(); }

    unsigned playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() override;

    void playBackgroundMusic(const std::string& path, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() override;
    bool isBackgroundMusicPlaying() override;

  private:
    void record(const char* operation, std::string path = {}, float number = 0.0f);

    std::vector<AudioCall> calls_;
};

} // namespace engine
