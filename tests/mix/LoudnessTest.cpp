// The loudness measure the content generator makes its sounds by and the mix
// test checks the game with, held against EBU R128's own reference: a 997 Hz
// sine at -23 dBFS in both channels measures -23 LUFS.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Loudness.h"
#include "SoundLevel.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

content::Samples sine(double hz, double dbfs, double seconds) {
    content::Samples out(std::size_t(seconds * content::kSampleRate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = float(content::gainOf(dbfs) * std::sin(2 * kPi * hz * double(i) / content::kSampleRate));
    return out;
}

TEST(LoudnessTest, MeasuresTheReferenceToneAsTheStandardSays) {
    content::Samples tone = sine(997, -23, 3);
    std::vector<float> stereo;
    for (float sample : tone)
        stereo.insert(stereo.end(), {sample, sample});
    content::Loudness both = content::measureLoudness(stereo.data(), tone.size(), 2, content::kSampleRate);
    EXPECT_NEAR(both.integrated, -23.0, 0.1);
    EXPECT_NEAR(both.truePeak, -23.0, 0.1);
    // A mono sound is heard from both speakers: it measures as the stereo tone.
    EXPECT_NEAR(content::measureMono(tone).integrated, both.integrated, 0.05);
    EXPECT_LT(content::measureLoudness(tone.data(), tone.size(), 1, content::kSampleRate).integrated, -25.9);
}

TEST(LoudnessTest, AShortBlipIsMeasuredOverOneBlockAndSilenceHasNoLoudness) {
    // 0.1 s of the tone in a 0.4 s block: a quarter of the energy, 6 LU down.
    EXPECT_NEAR(content::measureMono(sine(997, -23, 0.1)).integrated, -29.0, 0.2);
    content::Samples silence(content::kSampleRate, 0.0f);
    EXPECT_FALSE(std::isfinite(content::measureMono(silence).integrated));
}

TEST(LoudnessTest, ASoundIsMadeAtItsRolesLoudnessOrRefusedWhenItWouldPeak) {
    struct Case {
        content::Role role;
        double nudge;
        content::Samples samples;
        bool made;
    };
    content::Samples spike(content::kSampleRate, 0.0f);
    spike[100] = 1.0f; // all peak and no loudness
    const Case cases[] = {
        {content::Role::Repeating, -1, sine(440, -6, 0.3), true},
        {content::Role::Warning, 0.5, sine(300, -40, 1), true},
        {content::Role::Music, 0, sine(200, -3, 2), true},
        {content::Role::Event, 0, spike, false},
    };
    for (const Case& test : cases) {
        content::LevelledSound sound{test.samples, test.role, test.nudge};
        std::optional<content::Loudness> made = content::setLevel(sound, "probe");
        ASSERT_EQ(made.has_value(), test.made) << content::roleLevel(test.role).name;
        if (!made) continue;
        double wanted = content::roleLevel(test.role).loudness + test.nudge;
        EXPECT_NEAR(made->integrated, wanted, 0.05);
        EXPECT_NEAR(content::measureMono(sound.samples).integrated, wanted, 0.05);
        EXPECT_LE(made->truePeak, content::kMaxFileTruePeak);
    }
}

} // namespace
