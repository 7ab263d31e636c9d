/*
 * Feeds skeleton XML to readSkeletonXml and checks the armatures that come back. The first two
 * tests parse one fixture from disk and compare its bones, movements and key frames with known
 * values; the others pass small inline documents with defaults, unusable numbers, malformed markup
 * or broken parent links. The second argument is the name that shows up in log lines, so tests
 * that expect complaints open a LogCapture before the call and count its lines afterwards.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonXmlReader.h"

using namespace engine;

namespace {

std::vector<ArmatureData> readFixture() {
    // WUMPO_FIXTURES has to be a string literal macro, because it is joined to the rest of the
    // path at compile time.
    const std::string path = WUMPO_FIXTURES "/skeleton/hero.xml";
    return readSkeletonXml(FileUtils::readFile(path), path);
}

TEST(SkeletonXmlReader, ReadsBonesParentsFirstWithFlippedY) {
    std::vector<ArmatureData> armatures = readFixture();
    // Ends the test when the count is off, since the index below would otherwise run past the end
    // of the vector.
    ASSERT_EQ(armatures.size(), 2u);
    const ArmatureData& hero = armatures[0];
    EXPECT_EQ(hero.name, "hero");
    EXPECT_EQ(hero.frameRate, 20);
    ASSERT_EQ(hero.bones.size(), 2u);
    EXPECT_EQ(hero.bones[0].name, "body");
    EXPECT_EQ(hero.bones[1].name, "arm");
    const BoneData& arm = hero.bones[1];
    EXPECT_EQ(arm.parent, "body");
    // The values run x, y, skewX, skewY, scaleX, scaleY, pivotX, pivotY, so the arm rests at (10,
    // 5), turned by 30 degrees, with its pivot at (2, -3). The outer parentheses keep the macro
    // from splitting the braced list at its commas.
    EXPECT_EQ(arm.rest, (BoneValues{10, 5, 30, 30, 1, 1, 2, -3}));
    EXPECT_EQ(arm.z, 2);
    ASSERT_EQ(arm.displays.size(), 2u);
    EXPECT_EQ(arm.displays[0].name, "hand");
    EXPECT_TRUE(arm.displays[0].isArmature);
    EXPECT_EQ(arm.displays[1].name, "hero_arm.png");
    EXPECT_FALSE(arm.displays[1].isArmature);
    EXPECT_EQ(hero.bones[0].displays.size(), 2u); // the unknown element is not a display
}

TEST(SkeletonXmlReader, ReadsMovementsAndKeyFrames) {
    std::vector<ArmatureData> armatures = readFixture();
    ASSERT_EQ(armatures.size(), 2u);
    const ArmatureData& hero = armatures[0];
    ASSERT_EQ(hero.movements.size(), 2u);
    const MovementData& walk = hero.movements[0];
    EXPECT_EQ(walk.name, "walk");
    EXPECT_EQ(walk.duration, 10);
    EXPECT_EQ(walk.durationTo, 4);
    EXPECT_EQ(walk.durationTween, 10);
    EXPECT_TRUE(walk.loop);
    // An empty optional is not the same as 0, which is a real easing (linear).
    EXPECT_FALSE(walk.easing.has_value());
    // The timeline of a bone the armature lacks is dropped.
    ASSERT_EQ(walk.timelines.size(), 1u);
    const BoneTimeline& body = walk.timelines[0];
    ASSERT_EQ(body.frames.size(), 2u);
    EXPECT_EQ(body.frames[1].values.y, 20);
    EXPECT_EQ(body.frames[1].values.skewX, 90);
    EXPECT_EQ(body.frames[1].displayIndex, 1);
    EXPECT_EQ(body.frames[1].z, 3);
    EXPECT_EQ(body.frames[1].duration, 5);
    // What a key frame leaves out is the bone's rest value.
    EXPECT_EQ(body.frames[0].values.pivotX, 8);
    EXPECT_EQ(body.frames[0].z, 1);

    const MovementData& jump = hero.movements[1];
    EXPECT_FALSE(jump.loop);
    // Comparing an optional with a number also fails when it is empty, so presence and value are
    // checked together.
    EXPECT_EQ(jump.easing, 2.0f);
    EXPECT_EQ(jump.durationTween, 8);
    EXPECT_EQ(jump.timelineFor("body")->frames[1].displayIndex, kHiddenDisplay);
    EXPECT_EQ(jump.timelineFor("arm")->frames[0].values.x, 10); // rest x of the arm
    EXPECT_EQ(jump.timelineFor("nothing"), nullptr);
}

TEST(SkeletonXmlReader, FrameRateDefaultsTo24) {
    auto armatures =
        readSkeletonXml(R"(<skeleton><armatures><armature name="a"/></armatures></skeleton>)", "a.xml");
    ASSERT_EQ(armatures.size(), 1u);
    // Without a frameRate attribute and without animations the armature still comes back, at 24
    // and with no movements.
    EXPECT_EQ(armatures[0].frameRate, 24);
    EXPECT_TRUE(armatures[0].movements.empty());
}

TEST(SkeletonXmlReader, NumbersThatAreNotFiniteOrInRangeFallBack) {
    auto armatures = readSkeletonXml(R"(<skeleton frameRate="-5"><armatures>
        <armature name="a"><b name="root" x="nan" kX="inf" cX="2"/></armature></armatures>
      <animations><animation name="a">
        <mov name="m" dr="inf" to="-3" drTW="1e30" twE="nan"><b name="root"><f dr="-2" x="3"/></b></mov>
      </animation></animations></skeleton>)",
                                     "odd.xml");
    ASSERT_EQ(armatures.size(), 1u);
    const ArmatureData& a = armatures[0];
    EXPECT_EQ(a.frameRate, 24);
    // The nan in x and the inf in kX become 0, the good cX of 2 is kept, and the other scale,
    // which the file leaves out, is 1.
    EXPECT_EQ(a.bones[0].rest, (BoneValues{0, 0, 0, 0, 2, 1, 0, 0}));
    const MovementData& m = a.movements[0];
    EXPECT_EQ(m.duration, 1);
    EXPECT_EQ(m.durationTo, 0);
    // An oversized number is limited, not dropped: 1e30 comes out as 1e6.
    EXPECT_EQ(m.durationTween, 1e6f);
    EXPECT_FALSE(m.easing.has_value());
    // A key frame may have length 0, while the movement's unusable dr above became 1.
    EXPECT_EQ(m.timelines[0].frames[0].duration, 0);
    EXPECT_EQ(m.timelines[0].frames[0].values.x, 3);
}

TEST(SkeletonXmlReader, MalformedFileIsOneLineNamingTheFile) {
    LogCapture capture;
    auto armatures = readSkeletonXml("<skeleton><armatures><armature name=\"a\"></skeleton>", "broken.xml");
    EXPECT_TRUE(armatures.empty());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("broken.xml"));
    EXPECT_TRUE(capture.contains("Error")) << capture.lines()[0];
}

TEST(SkeletonXmlReader, BadStructureIsLoggedAndTheRestKept) {
    LogCapture capture;
    // Two faults, two log lines: the nameless armature is lost with its bone, but an unknown
    // parent costs the child only its link.
    auto armatures = readSkeletonXml(R"(<skeleton><armatures>
        <armature><b name="x"/></armature>
        <armature name="ok"><b name="child" parent="lost"/><b name="root"/></armature>
      </armatures></skeleton>)",
                                     "odd.xml");
    ASSERT_EQ(armatures.size(), 1u);
    EXPECT_EQ(armatures[0].name, "ok");
    ASSERT_EQ(armatures[0].bones.size(), 2u);
    EXPECT_EQ(armatures[0].bones[0].name, "child"); // made a root, in its file place
    EXPECT_EQ(armatures[0].bones[0].parent, "");
    EXPECT_EQ(armatures[0].bones[1].name, "root");
    EXPECT_EQ(capture.count("odd.xml"), 2u);
}

TEST(SkeletonXmlReader, OnlyTheBonesOfAParentCycleLoseTheirParent) {
    LogCapture capture;
    // The parents of a, b and c lead round in a ring (a to c to b to a) and self is its own
    // parent. The bones leaf and stem only hang from the ring, so they must keep their links.
    auto armatures = readSkeletonXml(R"(<skeleton><armatures><armature name="loop">
        <b name="leaf" parent="stem"/>
        <b name="a" parent="c"/><b name="b" parent="a"/><b name="c" parent="b"/>
        <b name="stem" parent="a"/>
        <b name="self" parent="self"/>
        <b name="stray" parent="lost"/>
      </armature></armatures></skeleton>)",
                                     "loop.xml");
    ASSERT_EQ(armatures.size(), 1u);
    std::vector<std::pair<std::string, std::string>> bones;
    for (const BoneData& bone : armatures[0].bones)
        bones.emplace_back(bone.name, bone.parent);
    using Bones = std::vector<std::pair<std::string, std::string>>;
    // A parent has to come before its children: leaf is first in the file but waits for stem,
    // which waits for a, and so ends up last.
    EXPECT_EQ(
        bones,
        (Bones{
            {"a", ""}, {"b", ""}, {"c", ""}, {"stem", "a"}, {"self", ""}, {"stray", ""}, {"leaf", "stem"}}));
    // One line each for a, b, c and self.
    EXPECT_EQ(capture.count("in a cycle of parents"), 4u);
    EXPECT_EQ(capture.count("has no parent"), 1u);
    EXPECT_TRUE(capture.contains("bone stray of armature loop has no parent lost"));
}

} // namespace
