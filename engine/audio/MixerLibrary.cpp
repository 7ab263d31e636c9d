// SDL_mixer, opened when sound starts rather than when the program does: the
// library and the decoders it brings (FLAC, MP3, Opus, MOD, MIDI with its
// synthesiser and GLib) take longer to load than the game takes to draw its
// first frame, and a headless run never plays a sound. The program links
// these forwarders in SDL_mixer's place; each finds its namesake in the library
// on first call. The browser build links SDL_mixer itself and leaves this file out.
#include <SDL.h>
#include <SDL_mixer.h>

#include <type_traits>

#include "engine/core/Log.h"

namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

void* library() {
    static void* handle = [] {
        void* opened = SDL_LoadObject(kLibrary);
        if (!opened) engine::log("AudioEngine: %s does not load (%s)", kLibrary, SDL_GetError());
        return opened;
    }();
    return handle;
}

template <class Function> Function resolve(const char* name) {
    void* handle = library();
    return handle ? reinterpret_cast<Function>(SDL_LoadFunction(handle, name)) : nullptr;
}

// What a call returns where the library is missing: nothing, zero or null.
template <class Result> Result none() {
    if constexpr (!std::is_void_v<Result>) return Result{};
}

} // namespace

#define WUMPO_MIXER_FORWARD(Result, name, params, args)                                                      \
    extern "C" Result SDLCALL name params {                                                                  \
        static const auto real = resolve<decltype(&name)>(#name);                                            \
        if (!real) return none<Result>();                                                                    \
        return real args;                                                                                    \
    }

// Opening fails, as it would without a device, when the library is missing.
extern "C" int SDLCALL Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize,
                                           const char* device, int allowedChanges) {
    static const auto real = resolve<decltype(&Mix_OpenAudioDevice)>("Mix_OpenAudioDevice");
    if (!real) return SDL_SetError("%s does not load", kLibrary);
    return real(frequency, format, channels, chunksize, device, allowedChanges);
}

extern "C" int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    static const auto real = resolve<decltype(&Mix_OpenAudio)>("Mix_OpenAudio");
    if (!real) return SDL_SetError("%s does not load", kLibrary);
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
