#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Director;

class RecordingAudioEngine;
class SdlMixerAudioEngine;

struct HeadlessOptions {
    HeadlessOptions(float frameDt = 1.0f / 60, Size design = {480, 320}, std::string settings = {})
        : dt(frameDt), designSize(design), settingsFolder(std::move(settings)) {}

    float dt;
    Size designSize;
    // Where the settings store keeps its file; "" leaves the store as it is.
    std::string settingsFolder;
    // A WAV file to mix the run's sound into with SDL_mixer, in step with the frames (MixRecorder);
    // "" records the calls instead.
    std::string soundFile;
};

// Runs the director without a window: a fixed dt per frame, input queued by
// code for the next frame, and what each frame drew kept in a render queue.
// Starting one resets the director; ending one resets it again, letting the
// scenes go. While it runs, sound goes to a recording backend (nothing is
// heard; every call is kept), or mixed into the options' sound file, and
// settings to the folder the options name.
class Headless {
  public:
    using Options = HeadlessOptions;

    explicit Headless(Options options = {});
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    // Runs n frames.
    void step(unsigned n = 1);

    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);
    void accelerate(double x, double y, double z);

    Director& director();
    // As a window does: the nominal design resolution whose height stays,
    // and the frame in pixels, resized at will. Either gives the director
    // the fixed-height design for the frame (see Viewport). Until then the
    // director shows the options' design size as it stands.
    void setDesignResolution(Size design);
    void setFrameSize(Size framePixels);
    // The audio backend installed for the run (until somebody installs another); a run that
    // mixes its sound has none.
    RecordingAudioEngine& audio() { return *audio_; }
    // Whether the run's sound goes into the options' sound file (false when it could not start).
    bool mixesSound() const { return mixer_ != nullptr; }
    float dt() const { return options_.dt; }
    // What the last frame drew.
    const RenderQueue& renderQueue() const { return queue_; }
    // Writes the last frame as a PNG of the design size; false and a log
    // line on failure.
    bool savePng(const std::string& path) const;
    unsigned long framesRun() const { return frames_; }

  private:
    void installAudio();

    Options options_;
    RenderQueue queue_;
    RecordingAudioEngine* audio_ = nullptr; // owned by AudioEngine while installed
    SdlMixerAudioEngine* mixer_ = nullptr;  // the same, when the run mixes its sound
    unsigned long frames_ = 0;
    Size frame_;
    Size design_;
};

} // namespace engine
