// The data generator, run as scripts/content runs it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The next two paths are found beside this one, so the macro must not end in a slash: "/repo/data"
// has the parent "/repo", but "/repo/data/" has the parent "/repo/data". The order matters too, as
// these constants are initialised from top to bottom.
const fs::path kRepoData = WUMPO_DATA;
const fs::path kRepoContent = kRepoData.parent_path() / "content";
const fs::path kRepoMaps = kRepoData.parent_path() / "docs" / "levels";

// A file that cannot be opened gives an empty string, just like an empty file, so a test that must
// tell them apart checks for emptiness or existence as well.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The picture in RGBA32 (none when it cannot be read).
Surface rgbaOf(const fs::path& path) {
    Surface loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded) return Surface(nullptr, SDL_FreeSurface);
    // The conversion makes a new surface, so the loaded one can be freed on return while the
    // caller owns the copy.
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

// The picture as RGBA bytes (size first), so PNG encoder versions do not matter.
std::string pixelsOf(const fs::path& path) {
    Surface rgba = rgbaOf(path);
    if (!rgba) return "unreadable";
    // The size goes first so that pictures of different shape but equal bytes, such as 2x3 and 3x2
    // of one colour, still differ.
    std::string pixels = std::to_string(rgba->w) + "x" + std::to_string(rgba->h) + ":";
    // Rows are copied one at a time because the pitch may be larger than four bytes times the
    // width, and the padding between rows has no defined content.
    for (int y = 0; y < rgba->h; ++y)
        pixels.append(static_cast<const char*>(rgba->pixels) + y * rgba->pitch, std::size_t(rgba->w) * 4);
    return pixels;
}

// One pixel of a picture as "r,g,b,a" ("unreadable" outside it).
std::string pixelAt(const fs::path& path, int x, int y) {
    Surface rgba = rgbaOf(path);
    // Checked before the pointer is formed, so a spot outside the picture fails the comparison by
    // its text instead of reading foreign memory.
    if (!rgba || x < 0 || y < 0 || x >= rgba->w || y >= rgba->h) return "unreadable";
    // RGBA32 means red, green, blue, alpha in memory order on every machine, so p[0] is always
    // red.
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
           std::to_string(p[3]);
}

// Every file below `root`, as paths relative to it, sorted.
std::vector<fs::path> filesBelow(const fs::path& root) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) found.push_back(fs::relative(entry.path(), root));
    // Directory iteration has no fixed order, so without sorting two equal trees could compare as
    // different.
    std::sort(found.begin(), found.end());
    return found;
}

// Runs the generator; `only` restricts it to the outputs whose keys start so,
// and the level maps go to `maps` when it names a folder.
int generate(const fs::path& content, const fs::path& out, const std::vector<std::string>& only = {},
             const fs::path& maps = {}) {
    // The command goes through the shell; the single quotes keep paths with spaces in one piece.
    std::string command =
        std::string(CONTENT_BIN) + " --content '" + content.string() + "' --data '" + out.string() + "'";
    if (!maps.empty()) command += " --maps '" + maps.string() + "'";
    // Each prefix gets its own --only; with an empty list the run is not restricted.
    for (const std::string& prefix : only)
        command += " --only '" + prefix + "'";
    // The messages go to a file beside the output folder, "out.err" for "out", so they are never
    // among the files listed below `out`. The shell creates this file before the generator starts,
    // so the parent folder must already exist.
    command += " >/dev/null 2>" + (out.string() + ".err");
    // This is the status as std::system returns it, not the plain exit code, so callers only
    // compare it with zero.
    return std::system(command.c_str());
}

// A few outputs of every kind, quick enough to make twice in every test run.
const std::vector<std::string> kSample = {"art/gameassets/firefly",
                                          "art/gameassets/forest",
                                          "art/bgs/bg2",
                                          "sounds/button",
                                          "sounds/star",
                                          "scenes",
                                          "files"};

class ContentTest : public ::testing::Test {
  protected:
    // A folder of its own (mkdtemp), so test runs of other trees at the same time cannot touch it.
    void SetUp() override {
        // mkdtemp writes the final name over the X's in place, so it needs a writable string, and
        // the folder is known only after the call.
        std::string pattern = (fs::path(testing::TempDir()) / "content-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// A difference means data/ is stale: run scripts/content and commit the result.
TEST_F(ContentTest, TheCommittedDataWasMadeFromTheSourcesAsTheyAre) {
    // The prefix is meant to match no output, which keeps the run short; the two files compared
    // below are expected even so.
    ASSERT_EQ(generate(kRepoContent, folder_ / "record", {"nothing"}), 0);
    EXPECT_EQ(bytesOf(folder_ / "record" / "content-sources.txt"),
              bytesOf(kRepoData / "content-sources.txt"));
    EXPECT_EQ(bytesOf(folder_ / "record" / "assets" / "assets.xml"),
              bytesOf(kRepoData / "assets" / "assets.xml"));
}

TEST_F(ContentTest, TwoRunsGiveTheSameBytesAndTheCommittedData) {
    ASSERT_EQ(generate(kRepoContent, folder_ / "first", kSample), 0);
    ASSERT_EQ(generate(kRepoContent, folder_ / "second", kSample), 0);
    std::vector<fs::path> made = filesBelow(folder_ / "first");
    // The names are compared first, as the loop goes over the first run only and would not notice
    // a file that only the second one made.
    EXPECT_EQ(made, filesBelow(folder_ / "second"));
    for (const fs::path& name : made) {
        std::string first = bytesOf(folder_ / "first" / name);
        // Needed because a missing file also reads as empty, and two empty strings would pass the
        // comparisons that follow.
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, bytesOf(folder_ / "second" / name)) << name;
        // Text exactly as committed; pictures pixel for pixel.
        if (name.extension() == ".png")
            EXPECT_EQ(pixelsOf(folder_ / "first" / name), pixelsOf(kRepoData / name)) << name;
        else
            EXPECT_EQ(first, bytesOf(kRepoData / name)) << name;
    }
}

TEST_F(ContentTest, SceneFilesAreCopiedUnchangedBesideTheGeneratedData) {
    fs::path sources = folder_ / "sources";
    fs::create_directories(sources / "scenes" / "menus");
    fs::create_directories(sources / "sounds");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // generator reads it.
    std::ofstream(sources / "sounds" / "tick.sound") << "tone sine 0 0.05 1000 1000\n";
    // The indentation and the final newline are part of the check: a scene that was parsed and
    // written again could lose them.
    const std::string scene = "<scene name=\"a\">\n  <object id=\"1\"/>\n</scene>\n";
    std::ofstream(sources / "scenes" / "menus" / "main.xml") << scene;
    std::ofstream(sources / "scenes" / "prefabs.xml") << "<prefabs/>";
    fs::path out = folder_ / "out";
    ASSERT_EQ(generate(sources, out), 0) << bytesOf(out.string() + ".err");
    EXPECT_EQ(bytesOf(out / "scenes" / "menus" / "main.xml"), scene);
    EXPECT_EQ(bytesOf(out / "scenes" / "prefabs.xml"), "<prefabs/>");
    EXPECT_TRUE(fs::exists(out / "sounds" / "tick.mp3"));
}

// A table of faulty sources: each names its file and line (or its file) and fails the run.
TEST_F(ContentTest, ABadSourceNamesItsFileAndLineAndFails) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"sounds/broken.sound", "tone sine 0 0.1 440 440\nnoise 0 nope\n",
         "broken.sound:2: \"nope\" is not a number"},
        {"sounds/odd.sound", "whistle 0 1\n", "odd.sound:1: unknown statement \"whistle\""},
        {"art/set/set.txt", "scale 2\n", "set.txt:1: unknown statement \"scale\""},
        {"skeletons/set.txt", "profile iphone\n", "set.txt:1: \"profile\" takes 2 values"},
    };
    for (const Case& c : cases) {
        fs::path sources = folder_ / ("sources-" + fs::path(c.file).stem().string());
        fs::create_directories((sources / c.file).parent_path());
        std::ofstream(sources / c.file) << c.text;
        fs::path out = folder_ / ("out-" + fs::path(c.file).stem().string());
        EXPECT_NE(generate(sources, out), 0) << c.file;
        std::string errors = bytesOf(out.string() + ".err");
        // Only a part of the output has to match, so a folder in front of the file name or further
        // messages do no harm.
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.file << ": " << errors;
    }
}

TEST_F(ContentTest, AMissingNameOfTheManifestFailsTheRun) {
    fs::path sources = folder_ / "sources";
    fs::create_directories(sources / "sounds");
    std::ofstream(sources / "sounds" / "tick.sound") << "tone sine 0 0.05 1000 1000\n";
    std::ofstream(sources / "manifest.txt") << "sound tick\nsound tock\nfile assets/fonts/none.ttf\n";
    fs::path out = folder_ / "out";
    EXPECT_NE(generate(sources, out), 0);
    std::string errors = bytesOf(out.string() + ".err");
    // The entry that was met must not be reported. The two checks after it show that the run goes
    // on past the first missing name and lists both.
    EXPECT_EQ(errors.find("manifest.txt:1:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("manifest.txt:2: no sounds/tock.mp3"), std::string::npos) << errors;
    EXPECT_NE(errors.find("manifest.txt:3: no assets/fonts/none.ttf"), std::string::npos) << errors;
}

// A difference means docs/levels is stale: run scripts/content and commit the result.
TEST_F(ContentTest, TheCommittedLevelMapsWereDrawnFromTheLevelsAsTheyAre) {
    fs::path maps = folder_ / "maps";
    ASSERT_EQ(generate(kRepoContent, folder_ / "data", {"levels"}, maps), 0)
        << bytesOf(folder_.string() + "/data.err");
    std::vector<fs::path> drawn = filesBelow(maps);
    // Comparing the lists in both directions also finds a committed map whose level is gone.
    EXPECT_EQ(drawn, filesBelow(kRepoMaps));
    EXPECT_EQ(bytesOf(maps / "README.md"), bytesOf(kRepoMaps / "README.md"));
    for (const fs::path& name : drawn) {
        // The page was already compared byte for byte, and pixelsOf can only read pictures.
        if (name.extension() != ".png") continue;
        EXPECT_EQ(pixelsOf(maps / name), pixelsOf(kRepoMaps / name)) << name;
    }
}

TEST_F(ContentTest, ALevelMapShowsItsPiecesWhereTheyStandAndThePageListsThem) {
    fs::path sources = folder_ / "sources";
    fs::create_directories(sources / "levels");
    fs::create_directories(sources / "files" / "fonts");
    fs::copy_file(kRepoContent / "files" / "fonts" / "DejaVuSans.ttf",
                  sources / "files" / "fonts" / "DejaVuSans.ttf");
    // The expected row of the page follows from these lines: the bounds run from 0 to 1000 and
    // from 600 down to -200, giving 1000 × 800; par gives 20 s; the two spike lines are counted
    // together; and the one cage line accounts for both the caged blob and the key at 800, 200.
    std::ofstream(sources / "levels" / "Meadow 2.level")
        << "bounds 0 600 1000 -200\npar 20\nhero 100 120\nground 0 1000 0\nspike 500 0\n"
           "spike 700 0\ncage 300 30 1 800 200\nhouse 900 0\ntip 320 420 Mind the spikes\n"
           "windowtip 1 frog Frogs lift you\n";
    std::ofstream(sources / "levels" / "Meadow 10.level")
        << "bounds 0 600 800 -200\npar 30\nhero 100 120\nground 0 800 0\nhouse 700 0\n";
    // The forgiveness of the first; the second has none yet.
    fs::create_directories(sources / "replays");
    // Only Meadow 2 has an entry, so Meadow 10 must show a dash in that column.
    std::ofstream(sources / "replays" / "forgiveness.txt") << "# wins of late replays\nMeadow 2 17/20\n";
    fs::path maps = folder_ / "maps";
    fs::create_directories(maps);
    // Stands for a map left by an earlier run; the generator has to delete it, as checked further
    // down.
    std::ofstream(maps / "Gone.png") << "a map of a level that no longer exists";
    ASSERT_EQ(generate(sources, folder_ / "data", {"levels"}, maps), 0)
        << bytesOf(folder_.string() + "/data.err");

    std::string page = bytesOf(maps / "README.md");
    std::size_t second = page.find("| [Meadow 2](#meadow-2) | 20 s | 1000 × 800 | 17/20 | 1 ground block, 2 spikes, "
                                   "1 caged blob, 1 key, 1 tip, 1 window tip |");
    std::size_t tenth = page.find("| [Meadow 10](#meadow-10) | 30 s | 800 × 800 | – | 1 ground block |");
    EXPECT_NE(second, std::string::npos) << page;
    EXPECT_NE(tenth, std::string::npos) << page;
    // Sorted as plain text, "Meadow 10" would come before "Meadow 2".
    EXPECT_LT(second, tenth) << page; // by number, not by letter
    EXPECT_NE(page.find("![Meadow 2](Meadow%202.png)"), std::string::npos) << page;
    EXPECT_FALSE(fs::exists(maps / "Gone.png"));

    // A quarter of a pixel a unit, from the bounds' top left at (12, 28).
    struct Spot {
        const char* what;
        float x, y;
        const char* colour;
    };
    const Spot spots[] = {
        {"the hero's start", 100, 120, "255,255,255,255"}, {"a spike", 500, 8, "198,40,40,255"},
        {"the ground", 200, -100, "156,122,84,255"},       {"the key", 800, 200, "251,192,45,255"},
        {"the sky", 600, 400, "227,242,253,255"},          {"the exit house", 900, 20, "57,73,171,255"},
    };
    // World y points up and picture y down, hence 600 - y. The key at (800, 200) lands on pixel
    // (12 + 200, 28 + 100) = (212, 128), and the ground at (200, -100) on (12 + 50, 28 + 175) =
    // (62, 203).
    for (const Spot& spot : spots)
        EXPECT_EQ(pixelAt(maps / "Meadow 2.png", int(12 + spot.x / 4), int(28 + (600 - spot.y) / 4)),
                  spot.colour)
            << spot.what;
}

} // namespace
