#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// SDL_mixer's output written to a WAV file instead of heard: SDL_mixer mixes
// as it always does, on SDL's disk audio driver, but in step with the frames
// of a headless run rather than with a clock.
//
// After each buffer it has mixed past the frames, the mixer pauses its device
// from its post-mix hook; the run resumes it once its frames have reached the
// buffer's end (`pace`), and a frame waits until the mix has passed its start.
// A frame's sounds therefore start in the next buffer, as they would a buffer
// or so after the frame on a device, the frames never run while a buffer is
// mixed, and the run goes as fast as its frames, faster or slower than real
// time alike. A paused device writes silence, so the recording is taken from
// the post-mix hook (the very buffers the driver is given) and the driver
// writes to /dev/null, waiting 1 ms between buffers (SDL_DISKAUDIODELAY) so
// that a paused device does not spin.
class MixRecorder {
  public:
    static constexpr int kFrequency = 44100;
    static constexpr int kSpeakers = 2;
    static constexpr int kBufferFrames = 1024;

    // Starts SDL's audio on its disk driver and SDL_mixer on it (16-bit
    // stereo), to record into `wavFile`; null after a log line when either
    // cannot start, or SDL's audio already runs.
    static std::unique_ptr<MixRecorder> open(const std::string& wavFile);
    // Closes SDL_mixer and SDL's audio and writes the WAV file: the time
    // paced, nothing after it.
    ~MixRecorder();
    MixRecorder(const MixRecorder&) = delete;
    MixRecorder& operator=(const MixRecorder&) = delete;

    // The frames have run to `seconds`: the mix may go up to there; returns
    // once it has gone past, so the next frame's sounds fall after it.
    void pace(double seconds);

  private:
    explicit MixRecorder(std::string wavFile);
    static void postMix(void* recorder, std::uint8_t* stream, int bytes);
    void mixed(const std::uint8_t* stream, int bytes);
    bool writeWav() const;

    std::string wavFile_;
    bool opened_ = true;
    std::mutex mutex_;
    std::condition_variable changed_;
    unsigned device_ = 0;           // SDL's id of the device, once open
    bool paused_ = false;           // the mixer has paused the device
    bool released_ = false;         // closing: the mixer no longer pauses
    std::int64_t pacedFrames_ = 0;  // sample frames the run has reached
    std::vector<std::int16_t> mix_; // every buffer mixed, interleaved
};

} // namespace engine
