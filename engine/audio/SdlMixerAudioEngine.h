#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixRecorder.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Plays sounds through SDL_mixer: effects as decoded chunks on mixer channels (MP3, OGG, WAV and the
// rest SDL_mixer reads), music streamed. Decoded effects are kept by name until unloaded.
//
// Copies of one effect add up in phase, so at most kMaxCopies of an effect play at once: another
// start replaces the oldest copy (a burst of cracks or chimes stays as loud as two).
class SdlMixerAudioEngine : public AudioEngine {
  public:
    static constexpr int kMaxCopies = 2;

    // Opens the audio device; null (after a log line) when there is none.
    static std::unique_ptr<SdlMixerAudioEngine> open();
    // Mixes into a WAV file instead, in step with a headless run's frames (MixRecorder); null
    // (after a log line) when SDL's disk audio driver cannot start.
    static std::unique_ptr<SdlMixerAudioEngine> openRecorder(const std::string& wavFile);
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

    // Recording: the frames have run to `seconds` (MixRecorder::pace); nothing on a device.
    void pace(double seconds);

  private:
    SdlMixerAudioEngine(int channels, std::unique_ptr<MixRecorder> recorder);
    // The decoded effect, loading it on first use; null after a log line.
    Mix_Chunk* chunkFor(const std::string& path);
    // Halts the oldest copies of `chunk` so that one more keeps it within kMaxCopies.
    void makeRoomForCopy(const Mix_Chunk* chunk);

    std::map<std::string, Mix_Chunk*> chunks_;
    // The id of the effect last started on each channel (0: none), so a stale id stops nothing.
    std::vector<unsigned> channelIds_;
    unsigned lastId_ = 0;
    Mix_Music* music_ = nullptr;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::unique_ptr<MixRecorder> recorder_; // null on a device
};

} // namespace engine
