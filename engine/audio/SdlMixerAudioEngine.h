#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Plays sounds through SDL_mixer: effects as decoded chunks on mixer channels (MP3, OGG, WAV and the
// rest SDL_mixer reads), music streamed. Decoded effects are kept by name until unloaded.
class SdlMixerAudioEngine : public AudioEngine {
  public:
    // Opens the audio device; null (after a log line) when there is none.
    static std::unique_ptr<SdlMixerAudioEngine> open();
    ~SdlMixerAudioEngine() override;
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;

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
    explicit SdlMixerAudioEngine(int channels);
    // The decoded effect, loading it on first use; null after a log line.
    Mix_Chunk* chunkFor(const std::string& path);

    std::map<std::string, Mix_Chunk*> chunks_;
    // The id of the effect last started on each channel (0: none), so a stale id stops nothing.
    std::vector<unsigned> channelIds_;
    unsigned lastId_ = 0;
    Mix_Music* music_ = nullptr;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

} // namespace engine
