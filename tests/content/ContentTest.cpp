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

const fs::path kRepoData = WUMPO_DATA;
const fs::path kRepoContent = kRepoData.parent_path() / "content";

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The picture as RGBA bytes (size first), so PNG encoder versions do not matter.
std::string pixelsOf(const fs::path& path) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded) return "unreadable";
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    std::string pixels = std::to_string(rgba->w) + "x" + std::to_string(rgba->h) + ":";
    for (int y = 0; y < rgba->h; ++y)
        pixels.append(static_cast<const char*>(rgba->pixels) + y * rgba->pitch, std::size_t(rgba->w) * 4);
    return pixels;
}

// Every file below `root`, as paths relative to it, sorted.
std::vector<fs::path> filesBelow(const fs::path& root) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) found.push_back(fs::relative(entry.path(), root));
    std::sort(found.begin(), found.end());
    return found;
}

// Runs the generator; `only` restricts it to the outputs whose keys start so.
int generate(const fs::path& content, const fs::path& out, const std::vector<std::string>& only = {}) {
    std::string command =
        std::string(CONTENT_BIN) + " --content '" + content.string() + "' --data '" + out.string() + "'";
    for (const std::string& prefix : only)
        command += " --only '" + prefix + "'";
    command += " >/dev/null 2>" + (out.string() + ".err");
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
        std::string pattern = (fs::path(testing::TempDir()) / "content-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// A difference means data/ is stale: run scripts/content and commit the result.
TEST_F(ContentTest, TheCommittedDataWasMadeFromTheSourcesAsTheyAre) {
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
    EXPECT_EQ(made, filesBelow(folder_ / "second"));
    for (const fs::path& name : made) {
        std::string first = bytesOf(folder_ / "first" / name);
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
    std::ofstream(sources / "sounds" / "tick.sound") << "tone sine 0 0.05 1000 1000\n";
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
    EXPECT_EQ(errors.find("manifest.txt:1:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("manifest.txt:2: no sounds/tock.mp3"), std::string::npos) << errors;
    EXPECT_NE(errors.find("manifest.txt:3: no assets/fonts/none.ttf"), std::string::npos) << errors;
}

} // namespace
