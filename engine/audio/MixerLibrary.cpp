// SDL_mixer, opened when sound starts rather than when the program does: the
// library and the decoders it brings (FLAC, MP3, Opus, MOD, MIDI with its
// synthesiser and GLib) take longer to load than the game takes to draw its
// first frame, and a headless run never plays a sound. The browser build
// links SDL_mixer itself and leaves this file out.
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/platform/LazyLibrary.h"

namespace {

engine::LazyLibrary& mixer() {
    static engine::LazyLibrary library("libSDL2_mixer-2.0.so.0", "AudioEngine");
    return library;
}

} // namespace

#define WUMPO_MIXER_FORWARD(Result, name, params, args) WUMPO_FORWARD(mixer(), Result, name, params, args)

// Opening fails, as it would without a device, when the library is missing.
extern "C" int SDLCALL Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize,
                                           const char* device, int allowedChanges) {
    static const auto real = mixer().function<decltype(&Mix_OpenAudioDevice)>("Mix_OpenAudioDevice");
    if (!real) return SDL_SetError("%s does not load", mixer().soname());
    return real(frequency, format, channels, chunksize, device, allowedChanges);
}

extern "C" int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    static const auto real = mixer().function<decltype(&Mix_OpenAudio)>("Mix_OpenAudio");
    if (!real) return SDL_SetError("%s does not load", mixer().soname());
    return real(frequency, format, channels, chunksize);
}

WUMPO_MIXER_FORWARD(void, Mix_CloseAudio, (void), ())
WUMPO_MIXER_FORWARD(int, Mix_AllocateChannels, (int channels), (channels))
WUMPO_MIXER_FORWARD(Mix_Chunk*, Mix_LoadWAV, (const char* file), (file))
WUMPO_MIXER_FORWARD(Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * source, int freeSource), (source, freeSource))
WUMPO_MIXER_FORWARD(Mix_Music*, Mix_LoadMUS, (const char* file), (file))
WUMPO_MIXER_FORWARD(void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
WUMPO_MIXER_FORWARD(void, Mix_FreeMusic, (Mix_Music * music), (music))
WUMPO_MIXER_FORWARD(Mix_Chunk*, Mix_GetChunk, (int channel), (channel))
WUMPO_MIXER_FORWARD(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
WUMPO_MIXER_FORWARD(int, Mix_PlayChannelTimed, (int channel, Mix_Chunk* chunk, int loops, int ticks),
                    (channel, chunk, loops, ticks))
WUMPO_MIXER_FORWARD(int, Mix_HaltChannel, (int channel), (channel))
WUMPO_MIXER_FORWARD(int, Mix_Playing, (int channel), (channel))
WUMPO_MIXER_FORWARD(void, Mix_Pause, (int channel), (channel))
WUMPO_MIXER_FORWARD(void, Mix_Resume, (int channel), (channel))
WUMPO_MIXER_FORWARD(int, Mix_Volume, (int channel, int volume), (channel, volume))
WUMPO_MIXER_FORWARD(void, Mix_SetPostMix, (void (*mix)(void*, Uint8*, int), void* argument), (mix, argument))
WUMPO_MIXER_FORWARD(int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops))
WUMPO_MIXER_FORWARD(int, Mix_HaltMusic, (void), ())
WUMPO_MIXER_FORWARD(void, Mix_PauseMusic, (void), ())
WUMPO_MIXER_FORWARD(void, Mix_ResumeMusic, (void), ())
WUMPO_MIXER_FORWARD(int, Mix_PausedMusic, (void), ())
WUMPO_MIXER_FORWARD(int, Mix_PlayingMusic, (void), ())
WUMPO_MIXER_FORWARD(int, Mix_VolumeMusic, (int volume), (volume))
