/*
 * Runs the director without a window, at a fixed time step and only when step is called.
 * Construction resets the shared director and sets it up for this run, input calls queue events
 * for the next step, and pictures are made from the render queue the last frame filled. Time is
 * the number of frames run times dt, so it does not depend on the wall clock.
 */
#include "engine/platform/Headless.h"

#include <memory>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/audio/SdlMixerAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/Screenshot.h"
#include "engine/store/UserDefaults.h"

namespace engine {

Headless::Headless(Options options) : options_(options) {
    if (options_.dt <= 0) {
        log("Headless: dt %f ignored, 1/60 used", static_cast<double>(options_.dt));
        options_.dt = 1.0f / 60;
    }
    Director& director = Director::shared();
    // The director outlives each run, so it is reset first; doing it later would wipe the settings
    // made below.
    director.reset();
    frame_ = design_ = options_.designSize;
    director.setDesignSize(options_.designSize, options_.designSize);
    director.setAnimationInterval(options_.dt);
    director.setRenderQueue(&queue_);
    director.startAnimation();
    director.setQuitAvailable(true);

    installAudio();
    if (!options_.settingsFolder.empty()) UserDefaults::shared().setStorageFolder(options_.settingsFolder);
}

void Headless::installAudio() {
    if (!options_.soundFile.empty()) {
        // If the recorder cannot be opened, the code falls through to RecordingAudioEngine.
        // Ownership moves into AudioEngine::install either way, and only a plain pointer is kept
        // here.
        if (std::unique_ptr<SdlMixerAudioEngine> mixer =
                SdlMixerAudioEngine::openRecorder(options_.soundFile)) {
            mixer_ = mixer.get();
            mixer_->pace(0);
            AudioEngine::install(std::move(mixer));
            return;
        }
    }
    auto audio = std::make_unique<RecordingAudioEngine>();
    audio_ = audio.get();
    AudioEngine::install(std::move(audio));
}

Headless::~Headless() {
    // Reset comes first so that scenes exit while the audio engine is still installed, and the
    // director lets go of queue_ before that member is destroyed.
    Director::shared().reset();
    AutoreleasePool::shared().drain();
    AudioEngine::install(nullptr);
}

Director& Headless::director() { return Director::shared(); }

void Headless::setDesignResolution(Size design) {
    design_ = design;
    director().setViewport(Viewport::fixedHeight(frame_, design_));
}

void Headless::setFrameSize(Size framePixels) {
    frame_ = framePixels;
    director().setViewport(Viewport::fixedHeight(frame_, design_));
}

void Headless::step(unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        director().mainLoop(options_.dt);
        ++frames_;
        // Multiplied out from the frame count rather than summed, so rounding errors do not build
        // up: 90 frames at 1/60 give 1.5 seconds.
        if (mixer_) mixer_->pace(static_cast<double>(frames_) * options_.dt);
    }
}

bool Headless::savePng(const std::string& path) const {
    // As a window of the director's frame shows the design (the same as the
    // design size unless the program gave the director a device frame).
    return saveScreenshot(queue_, Director::shared().getViewport(), path);
}

void Headless::touchBegan(int id, float x, float y) { director().queueTouchesBegan({{id, Point(x, y)}}); }

void Headless::touchMoved(int id, float x, float y) { director().queueTouchesMoved({{id, Point(x, y)}}); }

void Headless::touchEnded(int id, float x, float y) { director().queueTouchesEnded({{id, Point(x, y)}}); }

void Headless::touchCancelled(int id, float x, float y) {
    director().queueTouchesCancelled({{id, Point(x, y)}});
}

void Headless::accelerate(double x, double y, double z) {
    director().queueAcceleration({x, y, z, static_cast<double>(frames_) * options_.dt});
}

} // namespace engine
