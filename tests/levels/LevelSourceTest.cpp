// Level sources as the generator reads and compiles them: the pieces of a
// line, the faults it reports with their line, what a tip and the tile maps
// become in the scene, and the shape of the shipped levels.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Level.h"

namespace {

const char* const kLevel = "# a level\n"
                           "bounds 0 900 2000 -300\n"
                           "\n"
                           "hero 200 120\n"
                           "ground 0 1000 0   # trailing words are a comment\n"
                           "branch 400 150 right\n"
                           "house 900 0\n"
                           "tip 0 600 Steer | to the house\n";

TEST(LevelSourceTest, PiecesKeepTheirNumbersWordsTextAndLine) {
    std::string error;
    auto pieces = content::parseLevel(kLevel, error);
    ASSERT_TRUE(pieces) << error;
    // Eight lines less the comment and the blank one. The indexes below follow the order of the
    // source: 2 is the ground, 3 the branch, 5 the tip.
    ASSERT_EQ(pieces->size(), 6u);
    EXPECT_EQ((*pieces)[0].kind, "bounds");
    EXPECT_EQ((*pieces)[0].line, 2);
    // What follows the "#" on the ground's line is dropped, so it leaves neither numbers nor
    // words.
    EXPECT_EQ((*pieces)[2].numbers, (std::vector<float>{0, 1000, 0}));
    EXPECT_TRUE((*pieces)[2].words.empty());
    EXPECT_EQ((*pieces)[3].words, std::vector<std::string>{"right"});
    const content::LevelPiece& tip = (*pieces)[5];
    EXPECT_EQ(tip.numbers, (std::vector<float>{0, 600}));
    // The parser keeps the "|" as part of the text; the split into lines shows only in the
    // compiled scene.
    EXPECT_EQ(tip.text, "Steer | to the house");
    EXPECT_EQ(tip.line, 8);
}

// A source and the whole message expected for it, compared word for word, so rewording a message
// in the generator means changing it here too.
struct Fault {
    const char* source;
    const char* error;
};

class LevelFaultTest : public testing::TestWithParam<Fault> {};

TEST_P(LevelFaultTest, IsReportedWithItsLine) {
    std::string error;
    EXPECT_FALSE(content::compileLevel(GetParam().source, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LevelFaultTest,
    testing::Values(
        Fault{"hero 1 2\nbox 1 2\n", "line 2: unknown piece \"box\""},
        Fault{"ground 0 100\n", "line 1: \"ground\" needs 3 numbers"},
        Fault{"# only numbers\ntip 0 600\n", "line 2: \"tip\" needs 2 numbers and a text"},
        Fault{"tip 0 Steer\n", "line 1: \"tip\" needs 2 numbers and a text"},
        Fault{"windowtip 1 bear Bears hug\n",
              "line 1: \"windowtip\" shows no \"bear\" (one of ant, flower, frog, lizard)"},
        Fault{"windowtip 1\n", "line 1: \"windowtip\" needs 1 numbers and a text"},
        Fault{"crystal 100 0 tal\n", "line 1: \"crystal\" takes no word \"tal\""},
        Fault{"spike 100 0 right\n", "line 1: \"spike\" takes no word \"right\""},
        Fault{"bounds 0 900 2000 -300\nhero 200 120\n", "a level needs \"hero\", \"house\" and \"bounds\""}));

// Finds the first script of that name among the object's own components, or null. The object must
// have a <components> child and each script a name, as neither is checked before use.
const tinyxml2::XMLElement* scriptNamed(const tinyxml2::XMLElement* object, const char* name) {
    for (auto* script = object->FirstChildElement("components")->FirstChildElement("script"); script;
         script = script->NextSiblingElement("script"))
        if (std::string(script->Attribute("name")) == name) return script;
    return nullptr;
}

// Gives "" for a missing parameter as well as for an empty one, since GetText returns null for an
// element without text. Comparing with a non-empty value therefore also proves that the parameter
// is there.
std::string paramOf(const tinyxml2::XMLElement* script, const char* name) {
    for (auto* p = script->FirstChildElement("p"); p; p = p->NextSiblingElement("p"))
        if (std::string(p->Attribute("name")) == name) return p->GetText() ? p->GetText() : "";
    return "";
}

TEST(LevelSceneTest, GroundIsDrawnByTileMapsOfOneBatchAndTheTipCarriesItsLines) {
    std::string error;
    auto scene = content::compileLevel(kLevel, error);
    ASSERT_TRUE(scene) << error;
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(scene->c_str()), tinyxml2::XML_SUCCESS);
    int batches = 0, maps = 0, tips = 0;
    // Walks only the top-level objects; what is nested in <subobjects> is reached from its parent,
    // as the tip's texts are below.
    for (auto* object = document.RootElement()->FirstChildElement("objects")->FirstChildElement("object");
         object; object = object->NextSiblingElement("object")) {
        if (scriptNamed(object, "XBBatchNode")) {
            ++batches;
            EXPECT_STREQ(object->Attribute("uid"), "tiles");
        }
        if (auto* map = scriptNamed(object, "XBBatchTileMap")) {
            ++maps;
            // The same word as the batch's uid above: the two must change together.
            EXPECT_EQ(paramOf(map, "layer"), "tiles");
            EXPECT_EQ(paramOf(map, "tileName"), "forest");
        }
        if (scriptNamed(object, "XBInGameTip")) {
            ++tips;
            EXPECT_NE(object->FirstChildElement("components")->FirstChildElement("rigidbody"), nullptr);
            int lines = 0;
            // Each sub-object is one line of the tip, so "Steer | to the house" must give two.
            for (auto* text = object->FirstChildElement("subobjects")->FirstChildElement("object"); text;
                 text = text->NextSiblingElement("object"), ++lines) {
                EXPECT_STREQ(text->Attribute("factoryName"), "XBBText");
                // Its display exists before the tip hides it at start, on
                // the interface layer, where the tip lays it out.
                auto* display = text->FirstChildElement("components")->FirstChildElement("display");
                ASSERT_NE(display, nullptr);
                EXPECT_STREQ(display->Attribute("layer"), "-1");
            }
            EXPECT_EQ(lines, 2);
        }
    }
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(maps, 1); // 1000 units: sixteen whole cells
    EXPECT_EQ(tips, 1);
}

// A window tip is the timed tip window with its text and the picture of the
// creature it names.
TEST(LevelSceneTest, AWindowTipOpensTheTipWindowWithTheCreaturesPicture) {
    std::string error;
    auto scene = content::compileLevel(std::string(kLevel) + "windowtip 2 lizard Lizards throw back\n", error);
    ASSERT_TRUE(scene) << error;
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(scene->c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* tip = nullptr;
    // Stops at the first object that carries the script; tip points into the document, which has
    // to outlive it.
    for (auto* object = document.RootElement()->FirstChildElement("objects")->FirstChildElement("object");
         object && !tip; object = object->NextSiblingElement("object"))
        tip = scriptNamed(object, "XBShowTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(paramOf(tip, "text"), "Lizards throw back");
    EXPECT_EQ(paramOf(tip, "timer"), "2");
    // The source names the creature "lizard"; the generator turns that into the picture's name.
    EXPECT_EQ(paramOf(tip, "picture"), "GLizard");
}

// Several shipped levels lead up rather than along: their house stands at
// least 500 units above where Wumpo starts, so their way on is a climb.
TEST(ShippedLevelsTest, SeveralEndHighAboveTheirStart) {
    constexpr float kClimb = 500;
    const std::filesystem::path levels =
        std::filesystem::path(WUMPO_DATA).parent_path() / "content" / "levels";
    std::string climbing;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(levels)) {
        if (entry.path().extension() != ".level") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // Parsing is enough here, as only the positions of two pieces are read; no scene is
        // compiled.
        auto pieces = content::parseLevel(text.str(), error);
        ASSERT_TRUE(pieces) << entry.path() << ": " << error;
        float start = 0, house = 0;
        for (const content::LevelPiece& piece : *pieces) {
            // The second number is the height: "hero 200 120" starts at 120. In kLevel the house
            // is at 0, a difference of -120, so such a level would not count as a climb.
            if (piece.kind == "hero") start = piece.numbers[1];
            if (piece.kind == "house") house = piece.numbers[1];
        }
        // A house exactly 500 units up still counts.
        if (house - start < kClimb) continue;
        ++count;
        climbing += " " + entry.path().stem().string() + ",";
    }
    // The names serve only the failure message; directory_iterator gives no fixed order, so they
    // are not compared.
    EXPECT_GE(count, 3) << "levels whose house stands high above the start:" << climbing;
}

} // namespace
