// Lower layers never include higher ones, and game/'s sub-folders keep their order: checked on every
// include of the source tree, compiled or not (the build's include paths refuse only what is compiled, and
// only between layers).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "IncludeOrder.h"

namespace fs = std::filesystem;
using layers::Include;
using layers::Place;

namespace {

// Names a place for the failure messages: "game/world" for a sub-folder, plain "game" for the top
// of game/, so an empty folder leaves no trailing slash.
std::string folderOf(const Place& place) {
    return place.folder.empty() ? place.layer : place.layer + "/" + place.folder;
}

TEST(IncludeOrderTest, PlacesFollowTheLayersAndGamesFolders) {
    // Paths come in both forms placeOf takes: from the root ("libs/vorn/...") and as included
    // ("vorn/..."), and both must give the same place. Only game/ keeps its sub-folder:
    // "app/report/RunReport.cpp" has the folder "".
    struct Case {
        const char* path;
        std::optional<Place> place;
    } cases[] = {
        {"engine/core/Log.cpp", Place{"engine", ""}},
        {"libs/vorn/objects/XBGameObject.cpp", Place{"vorn", ""}},
        {"vorn/objects/XBGameObject.h", Place{"vorn", ""}},
        {"game/world/XBGameWorld.h", Place{"game", "world"}},
        {"game/XBGameScripts.cpp", Place{"game", ""}},
        {"scenes/XBWGame.h", Place{"scenes", ""}},
        {"app/report/RunReport.cpp", Place{"app", ""}},
        {"web/BrowserStorage.h", Place{"web", ""}},
        {"tools/lint/main.cpp", Place{"tools", ""}},
        {"tests/app/GameKeysTest.cpp", std::nullopt},
        {"box2d/box2d.h", std::nullopt},
        {"SDL.h", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layers::placeOf(c.path), c.place) << c.path;
}

TEST(IncludeOrderTest, AnIncludeMayRunDownOrSidewaysButNeverUp) {
    // "audio" stands for a sub-folder that has no place in the order. It is refused as the
    // including side and as the included one, so a new folder cannot slip through unplaced.
    struct Case {
        Place from, to;
        bool allowed;
    } cases[] = {
        {{"vorn", ""}, {"engine", ""}, true},
        {{"engine", ""}, {"vorn", ""}, false},
        {{"game", "ui"}, {"vorn", ""}, true},
        {{"scenes", ""}, {"app", ""}, false},
        {{"app", ""}, {"web", ""}, true},
        {{"app", ""}, {"tools", ""}, false},
        {{"tools", ""}, {"app", ""}, true},
        {{"vorn", ""}, {"game", "physics"}, false},
        {{"game", "world"}, {"game", "physics"}, true},
        {{"game", "physics"}, {"game", "world"}, false},
        {{"game", "objects"}, {"game", "world"}, true},
        {{"game", "world"}, {"game", "objects"}, false},
        {{"game", "world"}, {"game", "ui"}, false},
        {{"game", "objects"}, {"game", "ui"}, false},
        {{"game", "ui"}, {"game", "objects"}, false},
        {{"game", "ui"}, {"game", "ui"}, true},
        {{"game", ""}, {"game", "ui"}, true},
        {{"game", ""}, {"game", "objects"}, true},
        {{"game", "objects"}, {"game", ""}, false},
        {{"game", "audio"}, {"game", "world"}, false},
        {{"game", "world"}, {"game", "audio"}, false},
    };
    // Only whether the reason is empty is compared, so its wording may change freely; the text is
    // printed to explain a mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(layers::refusal(c.from, c.to).empty(), c.allowed)
            << folderOf(c.from) << " including " << folderOf(c.to) << ": " << layers::refusal(c.from, c.to);
}

// A small tree with one include of each kind.
TEST(IncludeOrderTest, TheScanFindsIncludesByLayerNameAndByToolsFolder) {
    fs::path root = fs::path(testing::TempDir()) / "include-order";
    // The folder's name is fixed, and a failed ASSERT below leaves the tree behind, so a leftover
    // is cleared first; stale files would change the count.
    fs::remove_all(root);
    auto write = [&root](const std::string& file, const std::string& text) {
        // An ofstream does not create folders, so the parent must exist before the file is opened.
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("engine/core/Log.h", "#pragma once\n");
    write("engine/core/Log.cpp", "#include \"engine/core/Log.h\"\n#include <SDL.h>\n");
    // The second include is in angle brackets with blanks around the "#", which the preprocessor
    // accepts too, so the scan must not miss it.
    write("libs/vorn/field/XBGameField.cpp", "#include \"Own.h\"\n  #  include <game/world/XBGameWorld.h>\n");
    write("libs/vorn/field/Own.h", "#pragma once\n");
    write("app/report/RunReport.cpp", "// no include here\n#include \"scene-report/WorldJson.h\"\n");
    write("tools/scene-report/WorldJson.h", "#pragma once\n#include \"engine/core/Log.h\"\n");
    // tests/ is no layer, so this include is not reported although its header lies in tools/.
    write("tests/app/Test.cpp", "#include \"tools/ProgramRun.h\"\n");

    std::vector<Include> found = layers::layerIncludes(root);
    // One each from RunReport.cpp, Log.cpp, XBGameField.cpp and WorldJson.h. The checks below
    // index into the list, so a wrong count must stop the test here.
    ASSERT_EQ(found.size(), 4u);
    // The indexes rely on the result being ordered by file path: app, engine, libs, tools.
    EXPECT_EQ(found[0].file, "app/report/RunReport.cpp");
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[0].to, (Place{"tools", ""}));
    EXPECT_NE(layers::refusal(found[0].from, found[0].to), "");
    EXPECT_EQ(found[1].file, "engine/core/Log.cpp");
    EXPECT_EQ(layers::refusal(found[1].from, found[1].to), "");
    EXPECT_EQ(found[2].file, "libs/vorn/field/XBGameField.cpp");
    EXPECT_EQ(found[2].header, "game/world/XBGameWorld.h");
    EXPECT_EQ(found[2].from, (Place{"vorn", ""}));
    EXPECT_NE(layers::refusal(found[2].from, found[2].to), "");
    EXPECT_EQ(found[3].file, "tools/scene-report/WorldJson.h");
    fs::remove_all(root);
}

TEST(IncludeOrderTest, EveryIncludeOfTheSourcesKeepsTheOrder) {
    std::vector<Include> found = layers::layerIncludes(WUMPO_SOURCE_DIR);
    // With nothing found, the loop below would pass without checking anything; the lower bound
    // rules that out.
    ASSERT_GT(found.size(), 1000u) << "the scan should see the whole tree";
    for (const Include& include : found) {
        // ADD_FAILURE does not end the test, so one run lists all the includes that break the
        // order.
        std::string why = layers::refusal(include.from, include.to);
        if (!why.empty())
            ADD_FAILURE() << include.file << ":" << include.line << ": includes \"" << include.header
                          << "\": " << why;
    }
}

} // namespace
