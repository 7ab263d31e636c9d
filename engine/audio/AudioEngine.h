#pragma once

#include <memory>
#include <string>

namespace engine {

// Sound effects and background music.
//
// Names are resolved through FileUtils. A missing or undecodable sound is one log line and the
// operation does nothing (`playEffect` returns 0); nothing throws. Effect ids start at 1 and are never
// reused within a backend; stopping an effect that has finished does nothing. Volumes are 0..1 (values
// outside are clamped).
class AudioEngine {
  public:
    virtual ~AudioEngine() = default;

    // The installed backend. When none is installed, the first call opens the SDL_mixer backend, or
    // the silent one when no audio device opens.
    static AudioEngine& shared();
    // Replaces the shared backend (tests install a RecordingAudioEngine). Null goes back to the default
    // chosen at the next `shared()`.
    static void install(std::unique_ptr<AudioEngine> backend);

    // Returns the effect's id, 0 on failure.
    virtual unsigned playEffect(const std::string& path, bool loop = false) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() = 0;

    // Replaces the music playing, if any.
    virtual void playBackgroundMusic(const std::string& path, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() = 0;
    // Music started and neither stopped, paused nor (when not looping) over.
    virtual bool isBackgroundMusicPlaying() = 0;

  protected:
    static float clampVolume(float volume);
    // The full path of a sound, or "" after one log line.
    static std::string resolveSound(const std::string& path);
};

} // namespace engine
