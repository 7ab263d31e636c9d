/*
 * Checks that a recorded ghost path survives being written and read back, and that damaged files
 * are refused with a fitting reason. samplePath makes a predictable recording; encode writes it
 * and decode reads it for a given level. For damage inside the packed samples, withRawSamples
 * repeats the file format by hand, and the first row of the damage table proves that this
 * hand-made file is accepted, which the rows built on it rely on. The last test covers the limit
 * of the animation table.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "game/world/XBGhostPath.h"

using vorn::XBGhostPath;
using vorn::XBGhostSample;

namespace {

// The first half of the frames uses one animation and the second half another, and the facing
// changes every 50 frames, so each field varies over a long path. With 0 frames the animation
// table stays empty too, since animationIndex is what fills it.
XBGhostPath samplePath(std::size_t frames) {
    XBGhostPath path;
    path.levelFile = "Forest 3.xml";
    path.timeHundredths = 2340;
    for (std::size_t i = 0; i < frames; ++i) {
        XBGhostSample sample;
        sample.x = 100.0f + 2.5f * static_cast<float>(i);
        sample.y = 40.0f + std::sin(static_cast<float>(i) / 10.0f) * 80.0f;
        sample.rotation = static_cast<float>(i % 360);
        sample.frame = static_cast<int>(i % 16);
        sample.animation = path.animationIndex(i < frames / 2 ? "GWumpo" : "GWumpoFly");
        sample.flipX = (i / 50) % 2 == 1;
        path.samples.push_back(sample);
    }
    return path;
}

// Writes the lowest byte first whatever the machine's own order: 2340 is 0x0924, so with a width
// of 4 it becomes 24 09 00 00. Bits above the width are dropped.
void putLittleEndian(std::string& bytes, std::uint32_t value, int width) {
    for (int b = 0; b < width; ++b) bytes.push_back(static_cast<char>((value >> (8 * b)) & 0xff));
}

// The file of `path` with its samples packed by hand, `edit` applied to the raw sample bytes first:
// for damage that the writer itself never makes.
std::string withRawSamples(const XBGhostPath& path, const std::function<void(std::string&)>& edit) {
    // A sample takes 16 bytes: three floats of 4, the frame in 2, then one byte each for the
    // animation and the facing. In the first sample the animation is thus byte 14 and the facing
    // byte 15, which the edits below count on.
    std::string raw;
    for (const XBGhostSample& sample : path.samples) {
        for (float value : {sample.x, sample.y, sample.rotation}) {
            std::uint32_t bits;
            // Copies the float's bit pattern unchanged, so no rounding takes place and even NaN
            // can be written.
            std::memcpy(&bits, &value, 4);
            putLittleEndian(raw, bits, 4);
        }
        putLittleEndian(raw, static_cast<std::uint32_t>(sample.frame), 2);
        putLittleEndian(raw, static_cast<std::uint32_t>(sample.animation), 1);
        putLittleEndian(raw, sample.flipX ? 1 : 0, 1);
    }
    // The edit comes before packing, so the zlib stream stays valid and only the contents are
    // wrong.
    edit(raw);
    // compressBound gives the largest size the result can have. compress2 then overwrites
    // packedSize with the real one, and the resize cuts off the unused rest, which would otherwise
    // count as packed data.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    std::string file = "WGHOST1\n";
    putLittleEndian(file, static_cast<std::uint32_t>(path.levelFile.size()), 2);
    file += path.levelFile;
    putLittleEndian(file, static_cast<std::uint32_t>(path.timeHundredths), 4);
    putLittleEndian(file, static_cast<std::uint32_t>(path.animations.size()), 1);
    for (const std::string& name : path.animations) {
        putLittleEndian(file, static_cast<std::uint32_t>(name.size()), 1);
        file += name;
    }
    // The count comes from the path and not from the edited bytes, so an edit that adds bytes
    // contradicts it.
    putLittleEndian(file, static_cast<std::uint32_t>(path.samples.size()), 4);
    putLittleEndian(file, static_cast<std::uint32_t>(packed.size()), 4);
    return file + packed;
}

TEST(GhostPathTest, APathComesBackAsItWasWrittenAndStaysSmall) {
    XBGhostPath path = samplePath(1800); // half a minute
    std::string file = path.encode();
    EXPECT_LT(file.size(), 30u * 1024u);
    std::string why;
    auto back = XBGhostPath::decode(file, "Forest 3.xml", why);
    // Stops the test before a refused path is dereferenced, and shows the decoder's reason.
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->timeHundredths, 2340);
    EXPECT_EQ(back->animations, (std::vector<std::string>{"GWumpo", "GWumpoFly"}));
    ASSERT_EQ(back->samples.size(), path.samples.size());
    for (std::size_t i = 0; i < path.samples.size(); ++i) {
        const XBGhostSample& a = path.samples[i];
        const XBGhostSample& b = back->samples[i];
        // The floats are compared exactly, because the file holds their bits and not rounded
        // numbers.
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.rotation == b.rotation && a.frame == b.frame &&
                    a.animation == b.animation && a.flipX == b.flipX)
            << "sample " << i;
    }
}

TEST(GhostPathTest, DamagedFilesAreRefusedWithTheReason) {
    XBGhostPath path = samplePath(120);
    std::string good = path.encode();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::string bytes;
        // Part of the message the decoder must give, or null for a file it must accept.
        const char* reason;
    };
    // Each row is meant to reach one particular refusal. Cutting at 12 bytes keeps the 8 of the
    // signature, the 2 of the name's length and 2 letters of the level name. Overwriting the last
    // 20 bytes keeps the file's length right, so the damage shows only on unpacking. The table
    // holds animations 0 and 1, so 7 is out of range, and 6 sets bits other than the lowest, the
    // one used for facing. Sixteen extra zero bytes are exactly one sample more than the count.
    std::vector<Case> cases = {
        {"packed by hand as the writer packs", withRawSamples(path, [](std::string&) {}), nullptr},
        {"empty", "", "not a ghost file"},
        {"another format", "<?xml version=\"1.0\"?>", "not a ghost file"},
        {"cut in the header", good.substr(0, 12), "truncated or damaged"},
        {"cut in the samples", good.substr(0, good.size() - 5), "truncated or damaged"},
        {"bytes after the end", good + "x", "truncated or damaged"},
        {"damaged samples", good.substr(0, good.size() - 20) + std::string(20, '\x55'), "damaged samples"},
        {"another level", [] { XBGhostPath other = samplePath(10); other.levelFile = "Forest 4.xml"; return other.encode(); }(),
         "not in this level"},
        {"no samples", [] { XBGhostPath none = samplePath(0); none.animations = {"GWumpo"}; return none.encode(); }(),
         "absurd length"},
        {"no time", [] { XBGhostPath zero = samplePath(10); zero.timeHundredths = 0; return zero.encode(); }(),
         "absurd length"},
        {"a position that is not a number", [&] { XBGhostPath p = samplePath(10); p.samples[3].y = nan; return p.encode(); }(),
         "absurd sample values"},
        {"a position far away", [&] { XBGhostPath p = samplePath(10); p.samples[9].x = 5.0e7f; return p.encode(); }(),
         "absurd sample values"},
        {"an animation not in the table", withRawSamples(path, [](std::string& raw) { raw[14] = 7; }),
         "absurd sample values"},
        {"unknown facing bits", withRawSamples(path, [](std::string& raw) { raw[15] = 6; }), "absurd sample values"},
        {"more samples than the count", withRawSamples(path, [](std::string& raw) { raw += std::string(16, '\0'); }),
         "damaged samples"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string why;
        auto decoded = XBGhostPath::decode(test.bytes, "Forest 3.xml", why);
        if (!test.reason) {
            EXPECT_TRUE(decoded) << why; // the hand packing matches the writer's
            continue;
        }
        EXPECT_FALSE(decoded);
        // Searches for the reason within the message, so the decoder may add details around it.
        EXPECT_NE(why.find(test.reason), std::string::npos) << why;
    }
}

TEST(GhostPathTest, AnAnimationTableThatIsFullReusesItsLastEntry) {
    XBGhostPath path;
    // Goes three names past the limit. Those three must all get the last index, kMaxAnimations -
    // 1, and must not make the table grow.
    for (std::size_t i = 0; i < XBGhostPath::kMaxAnimations + 3; ++i)
        EXPECT_EQ(path.animationIndex("A" + std::to_string(i)),
                  static_cast<int>(std::min(i, XBGhostPath::kMaxAnimations - 1)));
    EXPECT_EQ(path.animations.size(), XBGhostPath::kMaxAnimations);
}

} // namespace
