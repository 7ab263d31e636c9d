#pragma once

#include "engine/audio/AudioEngine.h"

namespace engine {

// The backend of a machine without an audio device: every rule of AudioEngine (names resolved, a log
// line and id 0 for a missing sound, fresh ids, volumes, music state) without making a sound. Music
// that does not loop counts as playing until stopped, as its length is unknown here.
class SilentAudioEngine : public AudioEngine {
  public:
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
    unsigned lastId_ = 0;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
};

} // namespace engine
