/*
 * Checks how the shared FileUtils turns a file name into a path and its contents, through the
 * resource root, the ordered search paths and the lookup dictionary. Each test works on a small
 * tree of real files that is built before it and deleted after it, and the singleton is reset on
 * both sides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root_ = fs::temp_directory_path() / ("wumpo_files_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        write("ipad/level.xml", "ipad");
        write("assets/level.xml", "assets");
        write("assets/only.xml", "only");
        write("assets/shipped.ttf", "font");
        FileUtils::shared().reset();
        FileUtils::shared().setResourceRoot(root_.string());
    }
    void TearDown() override {
        FileUtils::shared().reset();
        fs::remove_all(root_);
    }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((root_ / name).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a test reads it.
        std::ofstream(root_ / name) << text;
    }
    fs::path root_;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndReplacedWhole) {
    FileUtils& files = FileUtils::shared();
    // level.xml is in both folders and comes from the first; only.xml is missing from ipad and is
    // found in assets.
    files.setSearchPaths({"ipad", "assets"});
    EXPECT_EQ(files.getFileData("level.xml"), "ipad");
    EXPECT_EQ(files.getFileData("only.xml"), "only");
    files.setSearchPaths({"assets"});
    EXPECT_EQ(files.getFileData("level.xml"), "assets");
    EXPECT_EQ(files.fullPathForFilename("level.xml"), (root_ / "assets/level.xml").string());
}

TEST_F(FileUtilsTest, ARelativeRootGivesPathsThatAreFoundAgain) {
    FileUtils& files = FileUtils::shared();
    fs::path previous = fs::current_path();
    fs::current_path(root_.parent_path());
    files.setResourceRoot(root_.filename().string());
    files.setSearchPaths({"ipad"});
    std::string found = files.fullPathForFilename("level.xml");
    // Restored before the checks: the found path must be absolute to be found again from here, and
    // a failure must not leave later tests in another folder.
    fs::current_path(previous);
    EXPECT_EQ(found, (root_ / "ipad/level.xml").string());
    EXPECT_EQ(files.fullPathForFilename(found), found);
}

TEST_F(FileUtilsTest, LookupDictionaryMapsRequestedNamesFirst) {
    FileUtils& files = FileUtils::shared();
    files.setSearchPaths({"assets"});
    files.setFilenameLookupDictionary({{"Marker Felt.ttf", "shipped.ttf"}, {"gone.ttf", "nowhere.ttf"}});
    EXPECT_EQ(files.getFileData("Marker Felt.ttf"), "font");
    // A mapping to a file that does not exist falls back to the requested name.
    EXPECT_TRUE(files.fullPathForFilename("gone.ttf").empty());
}

TEST_F(FileUtilsTest, MissingFileIsOneLogLineAndEmpty) {
    LogCapture capture;
    FileUtils& files = FileUtils::shared();
    files.setSearchPaths({"assets"});
    EXPECT_TRUE(files.getFileData("missing.xml").empty());
    EXPECT_TRUE(files.fullPathForFilename("").empty());
    EXPECT_FALSE(files.isFileExist("ipad")); // a folder is not a file
    // Only the missing file logs; the empty name and the folder are answered silently.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("missing.xml"));
    // Absolute paths bypass the search.
    EXPECT_EQ(files.getFileData((root_ / "ipad/level.xml").string()), "ipad");
}

} // namespace
