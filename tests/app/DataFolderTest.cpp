// Where the game looks for its data when nothing names the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/DataFolder.h"
#include "engine/assets/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// Runs in a fresh folder holding "data/"; the test program's own folder has none.
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        // One folder a test: ctest runs them side by side.
        folder_ =
            fs::path(testing::TempDir()) /
            ("data-folder-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "data");
        fs::current_path(folder_);
        engine::FileUtils::shared().reset();
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
        engine::FileUtils::shared().reset();
    }
    fs::path previous_, folder_;
};

TEST_F(DataFolderTest, TheCurrentFoldersDataServesWhenNoneIsBesideTheProgram) {
    ASSERT_FALSE(fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "data"));
    EXPECT_EQ(fs::path(app::findDataFolder()), fs::current_path() / "data");
    app::useDataFolderUnlessSet();
    EXPECT_EQ(fs::path(engine::FileUtils::shared().resourceRoot()), fs::current_path() / "data");
}

TEST_F(DataFolderTest, ARootAlreadySetIsKept) {
    engine::FileUtils::shared().setResourceRoot("/somewhere/else");
    app::useDataFolderUnlessSet();
    EXPECT_EQ(engine::FileUtils::shared().resourceRoot(), "/somewhere/else");
}

TEST_F(DataFolderTest, NoDataFolderAnywhereIsEmpty) {
    fs::remove_all(folder_ / "data");
    EXPECT_EQ(app::findDataFolder(), "");
}

} // namespace
