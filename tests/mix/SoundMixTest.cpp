// The mix as the player hears it: the game's own runs mixed by SDL_mixer
// (`wumpo --headless --sound`: SDL's disk audio driver, in step with the
// frames, so a run takes as long as its frames and not its minutes) and
// measured with libebur128 as the content generator measures its sounds.
// The targets are the table below; every figure measured is printed.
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

// The game run headless with `arguments` (and the effects muted in its settings, when asked), its
// sound mixed into a WAV file.
std::optional<content::WavSound> playGame(const pictures::TempFolder& folder, const std::string& name,
                                          const std::string& arguments, bool effectsMuted = false) {
    std::string wav = folder.file(name + ".wav"), save = folder.file(name);
    fs::create_directories(save);
    if (effectsMuted)
        pictures::writeFile(save + "/settings.xml",
                            "<settings><bool key=\"fx_muted\">true</bool></settings>");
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

void expectWithin(const Band& band, const std::string& what, double measured, double reference,
                  const Table& table) {
    double against = measured - reference;
    EXPECT_TRUE(against >= band.low && against <= band.high)
        << what << " (" << band.what << ") stands " << against << " LU against the menus' music, outside "
        << band.low << " … " << band.high << "\n"
        << table.text();
}

TEST(SoundMixTest, MenusLevelsAndEffectsStandWhereTheMixWantsThem) {
    pictures::TempFolder folder("mix");
    // The intro, then ten seconds of the main menu.
    constexpr double kMenuStart = 3, kMenuSeconds = 10;
    std::optional<content::WavSound> menu = playGame(
        folder, "menu", "--frames " + std::to_string(int((kMenuStart + kMenuSeconds) * kFramesPerSecond)));
    std::string tutorial = "--replay '" + (kReplays / "Tutorial.replay").string() + "'";
    std::optional<content::WavSound> level = playGame(folder, "level", tutorial);
    std::optional<content::WavSound> levelMusic = playGame(folder, "level-music", tutorial, true);
    ASSERT_TRUE(menu && level && levelMusic);

    Table table;
    content::Loudness menuMusic = measure(*menu, kMenuStart, kMenuStart + kMenuSeconds);
    ASSERT_TRUE(std::isfinite(menuMusic.integrated)) << "the main menu plays no music";
    double reference = menuMusic.integrated;
    table.add("main menu (music)", menuMusic, reference);
    content::Loudness wholeLevel = measure(*level, 0, 1e9), musicInLevel = measure(*levelMusic, 0, 1e9);
    table.add("tutorial, music alone", musicInLevel, reference);
    table.add("tutorial, as played", wholeLevel, reference);
    std::map<std::string, content::Loudness> effects = playEffects(folder);
    for (const auto& [name, band] : kEffects)
        table.add(std::string(name) + " (" + band->what + ")", effects[name], reference);
    table.add(kEverything, effects[kEverything], reference);
    std::printf("%s", table.text().c_str());

    expectWithin(kLevelMusic, "the tutorial's music", musicInLevel.integrated, reference, table);
    expectWithin(kWholeLevel, "the tutorial", wholeLevel.integrated, reference, table);
    for (const auto& [name, band] : kEffects)
        expectWithin(*band, name, effects[name].integrated, reference, table);
    EXPECT_LE(wholeLevel.truePeak, kMaxTruePeak) << table.text();
    EXPECT_LE(menuMusic.truePeak, kMaxTruePeak) << table.text();
    EXPECT_LE(effects[kEverything].truePeak, kMaxTruePeak) << table.text();
}

} // namespace
