/*
 * Plays effects and music through SDL_mixer, either on a real device or into a recorder that owns
 * the mixer's opening and closing. A sound name is resolved to a file; effects are decoded once
 * into a cache and started on a free channel, while music is loaded anew for each start. The id
 * handed out for an effect is noted against its channel, and both stopping by id and limiting
 * copies of one effect rely on that table.
 */
#include "engine/audio/SdlMixerAudioEngine.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

// Maps a 0 to 1 volume onto the mixer's integer scale, rounding to the nearest step: with a
// maximum of 128, 0.3 gives 38.4 and so 38.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

} // namespace

std::unique_ptr<SdlMixerAudioEngine> SdlMixerAudioEngine::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: SDL audio cannot start (%s)", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioEngine: no audio device opens (%s)", Mix_GetError());
        // No engine exists yet whose destructor would balance the successful SDL_InitSubSystem, so
        // it is undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int channels = Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlMixerAudioEngine>(new SdlMixerAudioEngine(channels, nullptr));
}

std::unique_ptr<SdlMixerAudioEngine> SdlMixerAudioEngine::openRecorder(const std::string& wavFile) {
    std::unique_ptr<MixRecorder> recorder = MixRecorder::open(wavFile);
    if (!recorder) return nullptr;
    int channels = Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlMixerAudioEngine>(new SdlMixerAudioEngine(channels, std::move(recorder)));
}

SdlMixerAudioEngine::SdlMixerAudioEngine(int channels, std::unique_ptr<MixRecorder> recorder)
    : channelIds_(static_cast<std::size_t>(channels), 0), recorder_(std::move(recorder)) {
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
}

// Playback stops first, then the chunks are freed while the mixer is still open, and the mixer
// closes last. The recorder closes the mixer and SDL's audio itself, hence the early return.
SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    Mix_HaltChannel(-1);
    stopBackgroundMusic();
    for (auto& [path, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    if (recorder_) {
        recorder_.reset(); // closes the mixer and its driver
        return;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioEngine::pace(double seconds) {
    if (recorder_) recorder_->pace(seconds);
}

// Only successes are cached: a sound that fails to resolve or decode is tried again at the next
// call.
Mix_Chunk* SdlMixerAudioEngine::chunkFor(const std::string& path) {
    auto cached = chunks_.find(path);
    if (cached != chunks_.end()) return cached->second;
    std::string full = resolveSound(path);
    if (full.empty()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (!chunk) {
        log("AudioEngine: sound %s cannot be decoded (%s)", full.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

unsigned SdlMixerAudioEngine::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    makeRoomForCopy(chunk);
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelIds_.size()) {
        log("AudioEngine: effect %s not played (%s)", path.c_str(), Mix_GetError());
        return 0;
    }
    // Ids are incremented before use, so the first is 1 and 0 stays free to mean that nothing was
    // played.
    channelIds_[static_cast<std::size_t>(channel)] = ++lastId_;
    return lastId_;
}

void SdlMixerAudioEngine::makeRoomForCopy(const Mix_Chunk* chunk) {
    std::vector<std::size_t> copies; // channels playing the chunk, oldest first
    // A finished channel can still report its last chunk, so Mix_Playing is checked as well.
    for (std::size_t channel = 0; channel < channelIds_.size(); ++channel)
        if (Mix_Playing(static_cast<int>(channel)) && Mix_GetChunk(static_cast<int>(channel)) == chunk)
            copies.push_back(channel);
    std::sort(copies.begin(), copies.end(),
              [this](std::size_t a, std::size_t b) { return channelIds_[a] < channelIds_[b]; });
    // Leaves at most kMaxCopies - 1 copies. With a limit of 2, one copy stays untouched, two lose
    // the oldest, and three lose the two oldest.
    for (std::size_t i = 0; i + kMaxCopies <= copies.size(); ++i) {
        Mix_HaltChannel(static_cast<int>(copies[i]));
        channelIds_[copies[i]] = 0;
    }
}

void SdlMixerAudioEngine::stopEffect(unsigned id) {
    // 0 also marks channels without an effect, so it would match all of those.
    if (id == 0) return;
    for (std::size_t channel = 0; channel < channelIds_.size(); ++channel) {
        if (channelIds_[channel] != id) continue;
        Mix_HaltChannel(static_cast<int>(channel));
        channelIds_[channel] = 0;
    }
}

void SdlMixerAudioEngine::preloadEffect(const std::string& path) { chunkFor(path); }

void SdlMixerAudioEngine::unloadEffect(const std::string& path) {
    auto cached = chunks_.find(path);
    if (cached == chunks_.end()) return;
    // Freeing a chunk halts the channels that play it.
    Mix_FreeChunk(cached->second);
    chunks_.erase(cached);
}

void SdlMixerAudioEngine::pauseAllEffects() { Mix_Pause(-1); }

void SdlMixerAudioEngine::resumeAllEffects() { Mix_Resume(-1); }

void SdlMixerAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

float SdlMixerAudioEngine::getEffectsVolume() { return effectsVolume_; }

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::string full = resolveSound(path);
    if (full.empty()) return;
    Mix_Music* music = Mix_LoadMUS(full.c_str());
    if (!music) {
        log("AudioEngine: music %s cannot be decoded (%s)", full.c_str(), Mix_GetError());
        return;
    }
    // The old track stops only once the new one has loaded, so a missing or undecodable file
    // leaves the current music playing.
    stopBackgroundMusic();
    music_ = music;
    // Music takes a number of plays, so 1 is once; Mix_PlayChannel takes extra repeats, where once
    // is 0. In both, -1 loops forever.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        log("AudioEngine: music %s not played (%s)", full.c_str(), Mix_GetError());
}

void SdlMixerAudioEngine::stopBackgroundMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlMixerAudioEngine::pauseBackgroundMusic() { Mix_PauseMusic(); }

void SdlMixerAudioEngine::resumeBackgroundMusic() { Mix_ResumeMusic(); }

void SdlMixerAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

float SdlMixerAudioEngine::getBackgroundMusicVolume() { return musicVolume_; }

bool SdlMixerAudioEngine::isBackgroundMusicPlaying() {
    // Mix_PlayingMusic stays true for paused music, so the pause is tested separately.
    return music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

} // namespace engine
