#include "engine/audio/MixRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kBytesPerFrame = 2 * MixRecorder::kSpeakers;

// The one device open, as SDL_mixer does not say which it opened.
SDL_AudioDeviceID openDevice() {
    for (SDL_AudioDeviceID id = 1; id < 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

void put16(std::string& out, std::uint32_t value) {
    out += char(value & 0xff);
    out += char((value >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

std::string wavHeader(std::uint32_t dataBytes) {
    std::string header = "RIFF";
    put32(header, 36 + dataBytes);
    header += "WAVEfmt ";
    put32(header, 16);
    put16(header, 1); // PCM
    put16(header, MixRecorder::kSpeakers);
    put32(header, MixRecorder::kFrequency);
    put32(header, MixRecorder::kFrequency * kBytesPerFrame);
    put16(header, kBytesPerFrame);
    put16(header, 16);
    header += "data";
    put32(header, dataBytes);
    return header;
}

} // namespace

std::unique_ptr<MixRecorder> MixRecorder::open(const std::string& wavFile) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        log("MixRecorder: SDL audio already runs on its %s driver", SDL_GetCurrentAudioDriver());
        return nullptr;
    }
    // The disk driver reads where to write and how long to wait between buffers from the environment.
    SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "1", 1);
    // Over SDL_AUDIODRIVER too: a recording is made on the disk driver whatever the machine has.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started != 0) {
        log("MixRecorder: SDL's disk audio driver cannot start (%s)", SDL_GetError());
        return nullptr;
    }
    // Recording from the first buffer: the mixer starts as soon as it opens.
    std::unique_ptr<MixRecorder> recorder(new MixRecorder(wavFile));
    Mix_SetPostMix(&MixRecorder::postMix, recorder.get());
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16LSB, kSpeakers, kBufferFrames, nullptr, 0) != 0) {
        log("MixRecorder: SDL_mixer does not open on the disk driver (%s)", Mix_GetError());
        Mix_SetPostMix(nullptr, nullptr);
        recorder->opened_ = false;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(recorder->mutex_);
    recorder->device_ = openDevice();
    if (recorder->device_ == 0) {
        log("MixRecorder: the device SDL_mixer opened is not found; the mix runs free of the frames");
        recorder->released_ = true;
    }
    recorder->changed_.notify_all();
    return recorder;
}

MixRecorder::MixRecorder(std::string wavFile) : wavFile_(std::move(wavFile)) {}

MixRecorder::~MixRecorder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    if (opened_) {
        Mix_CloseAudio();
        Mix_SetPostMix(nullptr, nullptr);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (opened_ && !writeWav()) log("MixRecorder: %s cannot be written", wavFile_.c_str());
}

void MixRecorder::pace(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    pacedFrames_ = std::llround(seconds * kFrequency);
    auto mixedFrames = [this] { return std::int64_t(mix_.size()) / kSpeakers; };
    if (paused_ && pacedFrames_ >= mixedFrames()) {
        paused_ = false;
        // Not under the mutex: resuming takes the device lock, which the mixer holds while it
        // waits for the mutex.
        lock.unlock();
        SDL_PauseAudioDevice(device_, 0);
        lock.lock();
    }
    changed_.wait(lock, [&] { return released_ || mixedFrames() > pacedFrames_; });
}

void MixRecorder::postMix(void* recorder, std::uint8_t* stream, int bytes) {
    static_cast<MixRecorder*>(recorder)->mixed(stream, bytes);
}

// On the mixer's thread, after each buffer.
void MixRecorder::mixed(const std::uint8_t* stream, int bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The first buffer is mixed while the device opens; its id is known after.
    changed_.wait(lock, [this] { return released_ || device_ != 0; });
    if (released_) return;
    std::size_t at = mix_.size();
    mix_.resize(at + std::size_t(bytes) / 2);
    for (std::size_t i = at; i < mix_.size(); ++i, stream += 2)
        mix_[i] = std::int16_t(stream[0] | (stream[1] << 8));
    if (std::int64_t(mix_.size()) / kSpeakers > pacedFrames_) {
        paused_ = true;
        SDL_PauseAudioDevice(device_, 1); // on the mixer's own thread this takes no lock
    }
    changed_.notify_all();
}

bool MixRecorder::writeWav() const {
    std::size_t samples = std::min(mix_.size(), std::size_t(pacedFrames_) * kSpeakers);
    std::string data;
    data.reserve(2 * samples);
    for (std::size_t i = 0; i < samples; ++i)
        put16(data, std::uint16_t(mix_[i]));
    std::ofstream out(wavFile_, std::ios::binary | std::ios::trunc);
    out << wavHeader(std::uint32_t(data.size())) << data;
    return bool(out);
}

} // namespace engine
