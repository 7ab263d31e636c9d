/*
 * Drives the shared FileUtils object over a small folder tree built anew for each test, and checks
 * how a name becomes a path and a path becomes bytes. The same level.xml is written with different
 * text into two folders, so the text read back tells which search path won. Because the object is
 * shared, it is reset before and after each test, which keeps settings from reaching the next one.
 * The later tests also use the static read functions, where the status, the bytes and the log must
 * agree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart; the removal that
        // follows clears what an earlier process with the same id may have left.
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
        std::ofstream(root_ / name) << text;
    }
    fs::path root_;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndReplacedWhole) {
    FileUtils& files = FileUtils::shared();
    files.setSearchPaths({"ipad", "assets"});
    EXPECT_EQ(files.getFileData("level.xml"), "ipad");
    EXPECT_EQ(files.getFileData("only.xml"), "only");
    // If the new list were added to the old one, "ipad" would still come first and win the next
    // lookup.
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
    // The working folder belongs to the whole process, so it is put back before the checks. This
    // also gives the last check its force: the path found must still work from another folder,
    // which a relative one would not.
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
    // Three calls were made but only getFileData logs; looking up an empty name and testing for
    // existence stay silent.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("missing.xml"));
    // Absolute paths bypass the search.
    EXPECT_EQ(files.getFileData((root_ / "ipad/level.xml").string()), "ipad");
}

// Only a regular file under the cap is read; anything else is the empty
// result of a missing file, with one line that says what stands there.
TEST_F(FileUtilsTest, OnlyRegularFilesUnderTheCapAreRead) {
    write("assets/small.xml", "12345");
    // Opening a pipe for reading normally waits for a writer, and there is none, so a reader that
    // did not look at the file type first could hang here.
    ASSERT_EQ(mkfifo((root_ / "assets/pipe.xml").c_str(), 0644), 0);
    // A link is judged by what it points to, here a device that never ends.
    fs::create_symlink("/dev/zero", root_ / "assets/zero.xml");
    struct Case {
        std::string path;
        std::size_t limit;
        FileRead::Status status;
        const char* logged;
    };
    // The cap is inclusive: five bytes pass a limit of 5 and fail a limit of 4. A path that goes
    // through a file as if it were a folder counts as missing.
    const std::vector<Case> cases = {
        {(root_ / "assets/small.xml").string(), 5, FileRead::Status::Read, nullptr},
        {(root_ / "assets/small.xml").string(), 4, FileRead::Status::TooLarge,
         "too large (5 bytes, at most 4)"},
        {(root_ / "assets").string(), 100, FileRead::Status::NotRegular, "not a regular file"},
        {(root_ / "assets/pipe.xml").string(), 100, FileRead::Status::NotRegular, "not a regular file"},
        {(root_ / "assets/zero.xml").string(), 100, FileRead::Status::NotRegular, "not a regular file"},
        {"/dev/zero", kDataFileLimit, FileRead::Status::NotRegular, "not a regular file"},
        {(root_ / "assets/none.xml").string(), 100, FileRead::Status::Missing, "no such file"},
        {(root_ / "assets/small.xml/below").string(), 100, FileRead::Status::Missing, "no such file"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.path + " at most " + std::to_string(entry.limit));
        FileRead read = FileUtils::readRegularFile(entry.path, entry.limit);
        EXPECT_EQ(read.status, entry.status);
        EXPECT_EQ(read.bytes, read.ok() ? "12345" : "");
        LogCapture capture;
        // Must give the same bytes as the silent read above, and adds the log line.
        EXPECT_EQ(FileUtils::readFile(entry.path, entry.limit), read.bytes);
        if (!entry.logged) {
            EXPECT_TRUE(capture.lines().empty());
            continue;
        }
        // An assertion, because the messages below index the first line.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(entry.logged)) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(entry.path)) << capture.lines()[0];
    }
}

// A name given whole says what stands there; a search passes over it.
TEST_F(FileUtilsTest, ADeviceNamedWholeIsNamedInTheLogAndSkippedBySearch) {
    FileUtils& files = FileUtils::shared();
    LogCapture capture;
    EXPECT_TRUE(files.getFileData("/dev/zero").empty());
    EXPECT_TRUE(capture.contains("/dev/zero: not a regular file"));
    EXPECT_EQ(files.readResource("/dev/zero").status, FileRead::Status::NotRegular);
    // A folder with the wanted name stands in the first search path; the search must pass over it
    // and find the file in "assets".
    fs::create_directories(root_ / "ipad/only.xml");
    files.setSearchPaths({"ipad", "assets"});
    EXPECT_EQ(files.getFileData("only.xml"), "only");
}

} // namespace
