/*
 * Holds the audio backends to one set of rules and then checks what is special to each: the
 * recorded calls, the silent fallback, the SDL mixer on a dummy device and a mix written to a WAV
 * file. checkCommonRules drives any backend through effects, volumes and music and counts the log
 * lines. The shared engine depends on SDL_AUDIODRIVER, so a ScopedEnv has to be in place before
 * shared() is first called in a test. The fixture removes the installed backend afterwards, so
 * that the next test starts without it.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/audio/SdlMixerAudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Headless.h"
#include "fixtures/pictures/PictureWriter.h"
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
        // Two tests expect shared() to choose a backend anew for their own driver setting, so none
        // may be left over from an earlier test.
        AudioEngine::install(nullptr);
        engine::FileUtils::shared().reset();
        EngineTest::TearDown();
    }
};

// Every backend keeps the same rules; the SDL one is checked on the dummy device.
void checkCommonRules(AudioEngine& audio) {
    LogCapture logged;
    audio.preloadEffect("beep.mp3");
    unsigned first = audio.playEffect("beep.mp3");
    unsigned second = audio.playEffect("beep.mp3", true);
    // An id of 0 means that nothing was played, so real ids start above it, and they grow, which
    // keeps an old id from meaning a newer sound.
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
    // Volumes are clamped to the range 0 to 1: 3 is stored as 1, and below, -1 as 0. Values inside
    // the range come back unchanged.
    audio.setEffectsVolume(3.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    audio.setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.25f);

    // The caller has to hand over a backend with no music playing, or this fails at once.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("beep.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("missing.mp3"); // keeps the music that plays
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // One line for the missing effect and one for the missing music; everything else has to be
    // silent.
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
    recording.getEffectsVolume();
    recording.playBackgroundMusic("beep.mp3");
    recording.pauseAllEffects();
    // The number in a call depends on the method: for stopEffect it is the effect's id, for the
    // volume getter the value returned. Reading a volume is recorded like any other call.
    EXPECT_EQ(recording.calls(), (std::vector<AudioCall>{{"playEffect", "beep.mp3", 1.0f},
                                                         {"stopEffect", "", static_cast<float>(id)},
                                                         {"setEffectsVolume", "", 0.5f},
                                                         {"getEffectsVolume", "", 0.5f},
                                                         {"playBackgroundMusic", "beep.mp3", 1.0f},
                                                         {"pauseAllEffects", "", 0.0f}}));
    EXPECT_EQ(recording.callsTo("stopEffect").size(), 1u);
    // The music started above would break the first music check of the common rules, and the calls
    // made so far would add to the count below.
    recording.stopBackgroundMusic();
    recording.clearCalls();
    checkCommonRules(recording);
    // The rules call playEffect four times, three for beep.mp3 and one for the missing file, so a
    // failed call is recorded as well.
    EXPECT_EQ(recording.callsTo("playEffect").size(), 4u);
}

TEST_F(AudioEngineTest, InstalledBackendIsTheSharedOne) {
    auto recording = std::make_unique<engine::RecordingAudioEngine>();
    // Taken before the move, which leaves the unique_ptr empty. The engine then belongs to
    // AudioEngine, and the pointer holds only until another backend is installed.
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
        const char* old = std::getenv(name);
        // Copied before setenv runs, as changing the variable may invalidate the text getenv
        // returned.
        if (old) old_ = old;
        // Kept apart from the text, so that a variable that was set but empty is restored as such
        // and one that was not set is removed again.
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
    // Not copied: the name has to outlive the object, which string literals do.
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

TEST_F(AudioEngineTest, WithoutAnAudioDeviceTheDefaultIsSilent) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // Opened before shared(), because the missing device is reported while the backend is being
    // chosen.
    LogCapture logged;
    AudioEngine& audio = AudioEngine::shared();
    EXPECT_NE(dynamic_cast<engine::SilentAudioEngine*>(&audio), nullptr);
    EXPECT_TRUE(logged.contains("no audio device"));
    EXPECT_NE(audio.playEffect("beep.mp3"), 0u);
}

TEST_F(AudioEngineTest, SdlMixerPlaysARealMp3OnTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioEngine& audio = AudioEngine::shared();
    ASSERT_NE(dynamic_cast<engine::SdlMixerAudioEngine*>(&audio), nullptr);
    checkCommonRules(audio);

    LogCapture logged;
    // Unlike a missing file, this one is found and then fails to decode, which gives a message of
    // its own. Trying it as music logs the fault again, bringing the count to two.
    EXPECT_EQ(audio.playEffect("not-audio.mp3"), 0u);
    EXPECT_EQ(logged.count("cannot be decoded"), 1u);
    audio.playBackgroundMusic("not-audio.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(logged.count("cannot be decoded"), 2u);
}

// The samples of a 16-bit WAV file, interleaved; empty when SDL cannot read it.
std::vector<std::int16_t> wavSamples(const std::string& path) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &bytes)) return {};
    // Two bytes make one sample. The data is copied out because the buffer belongs to SDL and is
    // freed right after.
    std::vector<std::int16_t> samples(bytes / 2);
    std::memcpy(samples.data(), buffer, samples.size() * 2);
    SDL_FreeWAV(buffer);
    EXPECT_EQ(format.freq, engine::MixRecorder::kFrequency);
    EXPECT_EQ(format.channels, engine::MixRecorder::kSpeakers);
    return samples;
}

// The stereo frame of the first sample louder than `level`; -1 for none.
long firstSound(const std::vector<std::int16_t>& samples, int level = 64) {
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > level) return long(i / 2);
    return -1;
}

// A headless run mixing its sound into a file: frames of 1/60 s, a beep
// started at frame `beepAt`; the file's samples.
std::vector<std::int16_t> recordBeep(const std::string& file, unsigned beepAt, unsigned frames) {
    {
        // The inner block ends the run, and with it the recording, before the file is read back
        // below.
        engine::HeadlessOptions options;
        options.soundFile = file;
        engine::Headless run(options);
        EXPECT_TRUE(run.mixesSound());
        run.step(beepAt);
        EXPECT_NE(AudioEngine::shared().playEffect("beep.mp3"), 0u);
        // The counts are unsigned, so beepAt must not exceed frames. With 30 and 90 the run goes
        // on for 60 frames after the beep starts.
        run.step(frames - beepAt);
    }
    return wavSamples(file);
}

// Mixed in step with the frames, not with a clock: the recording lasts as
// long as the frames ran, a sound starts a buffer after its frame, and the
// same run gives the same samples on any machine at any speed.
TEST_F(AudioEngineTest, ARecordedMixFollowsTheFramesSampleForSample) {
    pictures::TempFolder folder("mix");
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "dummy"); // the recorder takes the disk driver over this
        std::vector<std::int16_t> first = recordBeep(folder.file("first.wav"), 30, 90);
        // 90 frames of 1/60 s are 1.5 seconds of sound, with two samples for each stereo frame.
        // The beep at frame 30 belongs half a second in, and may start up to two buffers later.
        ASSERT_EQ(first.size(), std::size_t(2 * 90 * engine::MixRecorder::kFrequency / 60));
        long start = firstSound(first), frameStart = 30 * engine::MixRecorder::kFrequency / 60;
        EXPECT_GE(start, frameStart);
        EXPECT_LE(start, frameStart + 2 * engine::MixRecorder::kBufferFrames);
        EXPECT_EQ(recordBeep(folder.file("second.wav"), 30, 90), first);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the recorder left SDL's audio running";
}

// A burst of one effect keeps two copies playing: the newest.
TEST_F(AudioEngineTest, AThirdCopyOfAnEffectReplacesTheOldest) {
    pictures::TempFolder folder("copies");
    std::unique_ptr<engine::SdlMixerAudioEngine> audio =
        engine::SdlMixerAudioEngine::openRecorder(folder.file("copies.wav"));
    ASSERT_NE(audio, nullptr);
    std::vector<unsigned> ids;
    // Four starts with room for two copies: the first two are replaced, so ids[2] and ids[3] are
    // the ones still playing.
    for (int copy = 0; copy < 4; ++copy)
        ids.push_back(audio->playEffect("beep.mp3"));
    EXPECT_EQ(Mix_Playing(-1), engine::SdlMixerAudioEngine::kMaxCopies);
    // The channel of ids[0] may carry a newer copy by now, so an old id must not stop whatever
    // plays there.
    audio->stopEffect(ids[0]); // replaced already: stops nothing
    EXPECT_EQ(Mix_Playing(-1), engine::SdlMixerAudioEngine::kMaxCopies);
    audio->stopEffect(ids[3]);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio->playEffect("button.mp3"); // another sound is not counted against the beep
    audio->playEffect("beep.mp3");
    // The copy left from ids[2], the button and the new beep. The limit counts copies of one
    // sound, not all the channels in use.
    EXPECT_EQ(Mix_Playing(-1), 3);
}

} // namespace
