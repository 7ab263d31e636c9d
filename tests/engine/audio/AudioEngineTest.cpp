/*
 * Runs one set of rules, checkCommonRules(), against the silent, recording and SDL_mixer audio
 * backends, and checks which backend AudioEngine::shared() returns. An engine is passed in
 * directly, installed, or chosen by shared() according to SDL_AUDIODRIVER, which must be set
 * before that choice is made. The backend and the file search paths are global, so the fixture
 * sets the paths before a test and clears both after it.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/audio/SdlMixerAudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/Log.h"
#include "support/EngineTest.h"

using engine::AudioCall;
using engine::AudioEngine;
using engine::LogCapture;

namespace {

class AudioEngineTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::shared().setSearchPaths({std::string(WUMPO_FIXTURES) + "/audio"});
    }
    void TearDown() override {
        // Drops the backend that a test installed or had chosen, so the next test's shared()
        // chooses again under its own environment.
        AudioEngine::install(nullptr);
        engine::FileUtils::shared().reset();
        EngineTest::TearDown();
    }
};

// Every backend keeps the same rules; the SDL one is checked on the dummy device.
void checkCommonRules(AudioEngine& audio) {
    // One capture spans the whole function, so the line counts below add up. The engine must come
    // in with no music playing.
    LogCapture logged;
    audio.preloadEffect("beep.mp3");
    unsigned first = audio.playEffect("beep.mp3");
    unsigned second = audio.playEffect("beep.mp3", true);
    // 0 is the answer for an effect that cannot be played, so a real id has to differ from it.
    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first);
    audio.stopEffect(second);
    audio.stopEffect(second); // stopping twice, or a finished effect, does nothing
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.unloadEffect("beep.mp3");
    EXPECT_NE(audio.playEffect("beep.mp3"), 0u); // loads again after unloading
    EXPECT_TRUE(logged.lines().empty());

    EXPECT_EQ(audio.playEffect("missing.mp3"), 0u);
    EXPECT_EQ(logged.count("missing.mp3 not found"), 1u);

    audio.setEffectsVolume(0.6f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.6f);
    // Volumes are clamped to the range 0 to 1: 3.0 becomes 1.0 here, and -1.0 becomes 0.0 for the
    // music.
    audio.setEffectsVolume(3.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    audio.setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.25f);

    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("beep.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    // Paused music counts as not playing.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("missing.mp3"); // keeps the music that plays
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // One line for the missing effect and one for the missing music; the other calls must stay
    // quiet.
    EXPECT_EQ(logged.lines().size(), 2u);
}

TEST_F(AudioEngineTest, SilentBackendKeepsTheRules) {
    engine::SilentAudioEngine silent;
    checkCommonRules(silent);
}

TEST_F(AudioEngineTest, RecordingBackendKeepsEveryCallInOrder) {
    engine::RecordingAudioEngine recording;
    unsigned id = recording.playEffect("beep.mp3", true);
    recording.stopEffect(id);
    recording.setEffectsVolume(0.5f);
    // Getters are recorded too, with the value they return.
    recording.getEffectsVolume();
    recording.playBackgroundMusic("beep.mp3");
    recording.pauseAllEffects();
    // A call is kept as a name, a file and one float, so stopEffect carries the id converted to
    // float.
    EXPECT_EQ(recording.calls(), (std::vector<AudioCall>{{"playEffect", "beep.mp3", 1.0f},
                                                         {"stopEffect", "", static_cast<float>(id)},
                                                         {"setEffectsVolume", "", 0.5f},
                                                         {"getEffectsVolume", "", 0.5f},
                                                         {"playBackgroundMusic", "beep.mp3", 1.0f},
                                                         {"pauseAllEffects", "", 0.0f}}));
    EXPECT_EQ(recording.callsTo("stopEffect").size(), 1u);
    // checkCommonRules() expects no music at its start, and clearing the calls makes the count
    // below its own.
    recording.stopBackgroundMusic();
    recording.clearCalls();
    checkCommonRules(recording);
    // Two plays at the start, one after unloading, and the one for missing.mp3, which is recorded
    // though it fails.
    EXPECT_EQ(recording.callsTo("playEffect").size(), 4u);
}

TEST_F(AudioEngineTest, InstalledBackendIsTheSharedOne) {
    auto recording = std::make_unique<engine::RecordingAudioEngine>();
    // Taken before the move, which leaves the unique_ptr empty. The pointer is good as long as the
    // backend stays installed.
    engine::RecordingAudioEngine* installed = recording.get();
    AudioEngine::install(std::move(recording));
    EXPECT_EQ(&AudioEngine::shared(), installed);
    AudioEngine::shared().playEffect("beep.mp3");
    EXPECT_EQ(installed->calls().size(), 1u);
}

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // A later setenv() may invalidate the pointer from getenv(), so the old value is copied
        // first.
        const char* old = std::getenv(name);
        if (old) old_ = old;
        // Tells a variable that was unset, and must be removed again, from one that was set to an
        // empty value.
        hadOld_ = old != nullptr;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (hadOld_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Kept without copying, so the name has to outlive the object, as a string literal does.
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

TEST_F(AudioEngineTest, WithoutAnAudioDeviceTheDefaultIsSilent) {
    // SDL has no driver of this name, so opening the device fails and shared() has to fall back.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture logged;
    AudioEngine& audio = AudioEngine::shared();
    EXPECT_NE(dynamic_cast<engine::SilentAudioEngine*>(&audio), nullptr);
    EXPECT_TRUE(logged.contains("no audio device"));
    // The fallback still hands out nonzero ids, so a caller does not take silence for a failed
    // effect.
    EXPECT_NE(audio.playEffect("beep.mp3"), 0u);
}

TEST_F(AudioEngineTest, SdlMixerPlaysARealMp3OnTheDummyDevice) {
    // SDL's dummy driver needs no sound hardware, so the mixer code can run on a machine without a
    // sound card.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioEngine& audio = AudioEngine::shared();
    ASSERT_NE(dynamic_cast<engine::SdlMixerAudioEngine*>(&audio), nullptr);
    checkCommonRules(audio);

    LogCapture logged;
    // A different fault from a missing file: the log speaks of decoding, while the returned id is
    // again 0.
    EXPECT_EQ(audio.playEffect("not-audio.mp3"), 0u);
    EXPECT_EQ(logged.count("cannot be decoded"), 1u);
    // checkCommonRules() left the music stopped, so a failed start must leave nothing playing.
    audio.playBackgroundMusic("not-audio.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(logged.count("cannot be decoded"), 2u);
}

} // namespace
