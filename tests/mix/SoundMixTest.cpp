// The mix as the player hears it: the game's own runs mixed by SDL_mixer
// (`wumpo --headless --sound`: SDL's disk audio driver, in step with the
// frames, so a run takes as long as its frames and not its minutes) and
// measured with libebur128 as the content generator measures its sounds.
// The targets are the table below; every figure measured is printed. The
// main menu plays for ten seconds, the tutorial and the busiest level by
// their replays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Loudness.h"
#include "Wav.h"
#include "engine/assets/FileUtils.h"
#include "engine/platform/Headless.h"
#include "fixtures/pictures/PictureWriter.h"
#include "tools/ProgramRun.h"
#include "vorn/manager/XBGameManager.h"

namespace fs = std::filesystem;

namespace {

// Where a measure must fall, in LU against the music of the menus as heard.
struct Band {
    const char* what;
    double low, high;
};
const Band kRepeating{"repeating effect", -10, -6};
const Band kEvent{"one-off event", -3, 3};
const Band kWarning{"warning", 0, 3};
const Band kLevelMusic{"music in the level", -2, 2};
const Band kWholeLevel{"the level as a whole", -3, 3};
// The loudest the mixed output may peak, dBTP.
constexpr double kMaxTruePeak = -1.0;

// Every sound the game plays, by what it does.
const std::vector<std::pair<const char*, const Band*>> kEffects = {
    {"ground", &kRepeating},
    {"collect", &kRepeating},
    {"collect2", &kRepeating},
    {"button", &kRepeating},
    {"jumper1", &kRepeating},
    {"branch", &kRepeating},
    {"frog", &kRepeating},
    {"ant", &kRepeating},
    {"bow_hit", &kRepeating},
    {"wood_breaking", &kEvent},
    {"star", &kEvent},
    {"last_key", &kEvent},
    {"level_completed", &kEvent},
    {"popup_window", &kEvent},
    {"spray", &kEvent},
    {"lizard_pop", &kEvent},
    {"lizard_attack", &kEvent},
    {"blobblow", &kWarning},
    {"lost", &kWarning},
    {"catching_flower", &kWarning},
};

// The level whose mix peaks highest (scripts/sound-mix): its 47 s hold the busiest minute of play.
const char* const kBusiestLevel = "Forest 23m";
constexpr int kFramesPerSecond = 60;
const char* const kEverything = "everything at once";
const fs::path kReplays = fs::path(WUMPO_DATA).parent_path() / "content" / "replays";

// Every figure the test measured, printed with any failure.
class Table {
  public:
    void add(const std::string& what, const content::Loudness& level, double against) {
        char line[160];
        std::snprintf(line, sizeof line, "%-28s %7.1f LUFS %+6.1f LU %7.1f dBTP\n", what.c_str(),
                      level.integrated, level.integrated - against, level.truePeak);
        text_ += line;
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_ = "                             loudness  against menu music  true peak\n";
};

content::Loudness measure(const content::WavSound& sound, double fromSecond, double toSecond) {
    std::size_t from = std::min(sound.frames(), std::size_t(fromSecond * sound.rate));
    std::size_t to = std::min(sound.frames(), std::size_t(toSecond * sound.rate));
    return content::measureLoudness(sound.samples.data() + from * std::size_t(sound.channels), to - from,
                                    sound.channels, sound.rate);
}

// The part of [from, to) that is not silent, measured as the generator measures one sound.
content::Loudness measureSound(const content::WavSound& sound, std::size_t from, std::size_t to) {
    auto audible = [&](std::size_t frame) {
        for (int channel = 0; channel < sound.channels; ++channel)
            if (std::abs(sound.samples[frame * std::size_t(sound.channels) + std::size_t(channel)]) >
                1.0f / 16384)
                return true;
        return false;
    };
    while (from < to && !audible(from))
        ++from;
    while (to > from && !audible(to - 1))
        --to;
    return content::measureLoudness(sound.samples.data() + from * std::size_t(sound.channels), to - from,
                                    sound.channels, sound.rate);
}

constexpr const char* kEffectsMuted = "<bool key=\"fx_muted\">true</bool>";
constexpr const char* kMusicMuted = "<bool key=\"music_muted\">true</bool>";

// The game run headless with `arguments` (and these settings stored, when given), its sound mixed
// into a WAV file.
std::optional<content::WavSound> playGame(const pictures::TempFolder& folder, const std::string& name,
                                          const std::string& arguments, const std::string& settings = "") {
    std::string wav = folder.file(name + ".wav"), save = folder.file(name);
    fs::create_directories(save);
    if (!settings.empty())
        pictures::writeFile(save + "/settings.xml", "<settings>" + settings + "</settings>");
    ProgramRun run = runProgram(std::string(WUMPO_BIN) + " --headless --data '" + WUMPO_DATA +
                                "' --save-dir '" + save + "' --sound '" + wav + "' " + arguments);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    return content::readWav(wav);
}

// Each effect played alone through the game's sound layer, as the mixer mixes it at the game's
// volumes, in slots of two seconds; then, over the music, every one of them in one frame: more at
// once than any moment of play, measured as "everything at once".
std::map<std::string, content::Loudness> playEffects(const pictures::TempFolder& folder) {
    constexpr unsigned kSlotFrames = 2 * kFramesPerSecond;
    std::string wav = folder.file("effects.wav");
    engine::FileUtils::shared().setSearchPaths({std::string(WUMPO_DATA) + "/sounds"});
    {
        engine::HeadlessOptions options;
        options.soundFile = wav;
        engine::Headless run(options);
        EXPECT_TRUE(run.mixesSound());
        vorn::XBGameManager sound;
        for (const auto& [name, band] : kEffects) {
            sound.playEffect(name);
            run.step(kSlotFrames);
        }
        sound.setBackgroundMusicVolume(vorn::XBGameManager::kMusicVolume);
        sound.playBackgroundMusic("bg1_out");
        run.step(kSlotFrames / 2);
        for (const auto& [name, band] : kEffects)
            sound.playEffect(name);
        run.step(kSlotFrames);
    }
    engine::FileUtils::shared().reset();
    std::map<std::string, content::Loudness> measured;
    std::optional<content::WavSound> mix = content::readWav(wav);
    if (!mix) return measured;
    std::size_t slot = kSlotFrames * std::size_t(mix->rate) / kFramesPerSecond;
    for (std::size_t i = 0; i < kEffects.size(); ++i)
        measured[kEffects[i].first] = measureSound(*mix, i * slot, (i + 1) * slot);
    measured[kEverything] = measureSound(*mix, kEffects.size() * slot, mix->frames());
    return measured;
}

// Each test measures against the main menu's music: the intro, then ten seconds of the menu. The
// runs are split over tests so that they run side by side.
class SoundMixTest : public testing::Test {
  protected:
    void SetUp() override {
        menuMusic = playMenu("menu");
        ASSERT_TRUE(std::isfinite(menuMusic.integrated)) << "the main menu plays no music";
        add("main menu (music)", menuMusic);
        EXPECT_LE(menuMusic.truePeak, kMaxTruePeak) << table.text();
    }
    void TearDown() override { std::printf("%s", table.text().c_str()); }

    // Ten seconds of the main menu after the intro (with these settings stored).
    content::Loudness playMenu(const std::string& name, const std::string& settings = "") {
        std::optional<content::WavSound> menu = playGame(
            folder, name, "--frames " + std::to_string(int((kMenuStart + kMenuSeconds) * kFramesPerSecond)),
            settings);
        EXPECT_TRUE(menu) << name;
        return menu ? measure(*menu, kMenuStart, kMenuStart + kMenuSeconds) : content::Loudness{};
    }
    static constexpr double kMenuStart = 3, kMenuSeconds = 10;

    // A level played by its replay, as a whole (and with its effects muted, when asked).
    std::optional<content::Loudness> playLevel(const std::string& level, bool effectsMuted = false) {
        std::string name = level + (effectsMuted ? ", music alone" : ", as played");
        std::optional<content::WavSound> sound =
            playGame(folder, effectsMuted ? "level-music" : "level",
                     "--replay '" + (kReplays / (level + ".replay")).string() + "'",
                     effectsMuted ? kEffectsMuted : "");
        if (!sound) return std::nullopt;
        content::Loudness measured = measure(*sound, 0, 1e9);
        add(name, measured);
        return measured;
    }
    void add(const std::string& what, const content::Loudness& level) {
        table.add(what, level, menuMusic.integrated);
    }
    void expectWithin(const Band& band, const std::string& what, double measured) const {
        double against = measured - menuMusic.integrated;
        EXPECT_TRUE(against >= band.low && against <= band.high)
            << what << " (" << band.what << ") stands " << against << " LU against the menus' music, outside "
            << band.low << " … " << band.high << "\n"
            << table.text();
    }

    pictures::TempFolder folder{"mix"};
    content::Loudness menuMusic;
    Table table;
};

TEST_F(SoundMixTest, TheTutorialIsAsLoudAsTheMenusAndItsMusicTheSame) {
    std::optional<content::Loudness> music = playLevel("Tutorial", true), whole = playLevel("Tutorial");
    ASSERT_TRUE(music && whole);
    expectWithin(kLevelMusic, "the tutorial's music", music->integrated);
    expectWithin(kWholeLevel, "the tutorial", whole->integrated);
    EXPECT_LE(whole->truePeak, kMaxTruePeak) << table.text();
}

// The player's volume steps soften each channel by 6 dB a step and leave the other as it was.
TEST_F(SoundMixTest, EachVolumeStepDownIsSixDecibelsSofter) {
    constexpr double kStep = 6.02, kTolerance = 0.5;
    content::Loudness music = playMenu("menu-music-3", "<integer key=\"music_volume\">3</integer>");
    add("main menu, music step 3", music);
    EXPECT_NEAR(music.integrated - menuMusic.integrated, -kStep, kTolerance) << table.text();
    content::Loudness quietEffects = playMenu("menu-effects-1", "<integer key=\"fx_volume\">1</integer>");
    add("main menu, effects step 1", quietEffects);
    EXPECT_NEAR(quietEffects.integrated, menuMusic.integrated, 0.1) << "the music keeps its step\n"
                                                                    << table.text();
    std::string replay = "--replay '" + (kReplays / "Tutorial.replay").string() + "'";
    std::optional<content::WavSound> full = playGame(folder, "effects-full", replay, kMusicMuted);
    std::optional<content::WavSound> softer =
        playGame(folder, "effects-step-2", replay,
                 std::string(kMusicMuted) + "<integer key=\"fx_volume\">2</integer>");
    ASSERT_TRUE(full && softer);
    content::Loudness fullEffects = measure(*full, 0, 1e9), softerEffects = measure(*softer, 0, 1e9);
    add("the tutorial's effects", fullEffects);
    add("the tutorial's effects, step 2", softerEffects);
    EXPECT_NEAR(softerEffects.integrated - fullEffects.integrated, -2 * kStep, kTolerance) << table.text();
}

TEST_F(SoundMixTest, TheBusiestLevelStaysAsLoudAndUnderTheCeiling) {
    std::optional<content::Loudness> whole = playLevel(kBusiestLevel);
    ASSERT_TRUE(whole);
    expectWithin(kWholeLevel, kBusiestLevel, whole->integrated);
    EXPECT_LE(whole->truePeak, kMaxTruePeak) << table.text();
}

TEST_F(SoundMixTest, EachEffectStandsWhereItsRoleWantsItAndAllAtOnceDoNotClip) {
    std::map<std::string, content::Loudness> effects = playEffects(folder);
    for (const auto& [name, band] : kEffects)
        add(std::string(name) + " (" + band->what + ")", effects[name]);
    add(kEverything, effects[kEverything]);
    for (const auto& [name, band] : kEffects)
        expectWithin(*band, name, effects[name].integrated);
    EXPECT_LE(effects[kEverything].truePeak, kMaxTruePeak) << table.text();
}

} // namespace
