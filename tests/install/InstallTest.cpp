// `cmake --install` into a staging folder (DESTDIR): the installed game runs
// from there with no source tree beside it, and its desktop files pass the
// validators desktop environments and software centres use.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fixtures/pictures/PictureWriter.h"
#include "tools/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Names the desktop entry, the metainfo file and the icons alike, so a change here has to go with
// the names the install rules give all three.
const std::string kAppId = "com.tandrogames.wumpozuff";

// Single quotes keep spaces and other special characters from the shell; the path itself must hold
// no single quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The path that `command -v` prints is thrown away and the echo runs only if it succeeded, so the
// output is exactly "found" and a newline, or nothing.
bool onPath(const std::string& program) {
    return runProgram("command -v " + program + " >/dev/null && echo found").out == "found\n";
}

// The width and height a PNG file's header gives; 0 x 0 when it is no PNG.
std::array<std::uint32_t, 2> pngSize(const fs::path& path) {
    // The first 24 bytes of a PNG are the 8-byte signature, the length and type of the IHDR chunk,
    // and then width and height. A missing or shorter file leaves the stream failed, which also
    // ends in 0 x 0.
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {0, 0};
    // PNG numbers are big-endian: the bytes 0, 0, 1, 0 make 256. Each byte is widened before the
    // shift so the top one keeps its bits.
    auto word = [&head](int at) {
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
               std::uint32_t(head[at + 2]) << 8 | std::uint32_t(head[at + 3]);
    };
    return {word(16), word(20)};
}

class InstallTest : public ::testing::Test {
  protected:
    // Each test installs afresh into its own folder. CMake puts DESTDIR in front of the prefix, so
    // the files land in the stage's usr folder and not in the system's. The assertion keeps the
    // test body from running after a failed install, and 2>&1 brings the error text into the
    // message.
    void SetUp() override {
        ProgramRun install = runProgram("DESTDIR=" + quoted(stage.path()) + " '" WUMPO_CMAKE "' --install '" +
                                        std::string(WUMPO_BUILD_DIR) + "' --prefix /usr 2>&1");
        ASSERT_EQ(install.exitCode, 0) << install.out;
    }

    fs::path installed(const std::string& relative) const { return stage.path() / "usr" / relative; }

    pictures::TempFolder stage{"install"};
};

TEST_F(InstallTest, PutsEverythingWhereDesktopGamesGo) {
    for (const char* relative :
         {"bin/wumpo", "share/wumpo-zuff/assets/assets.xml", "share/wumpo-zuff/scenes/main menu.xml",
          "share/doc/wumpo-zuff/fonts/DejaVuSans-LICENSE.txt",
          "share/doc/wumpo-zuff/fonts/lobster-LICENSE.txt"})
        EXPECT_TRUE(fs::is_regular_file(installed(relative))) << relative;
    EXPECT_TRUE(fs::is_regular_file(installed("share/applications/" + kAppId + ".desktop")));
    EXPECT_TRUE(fs::is_regular_file(installed("share/metainfo/" + kAppId + ".metainfo.xml")));
    for (std::uint32_t size : {32u, 48u, 64u, 128u, 256u}) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        fs::path icon = installed("share/icons/hicolor/" + folder + "/apps/" + kAppId + ".png");
        // Compares the pixels the file really has with the folder it lies in; a missing icon reads
        // as 0 x 0 and fails here too.
        EXPECT_EQ(pngSize(icon), (std::array<std::uint32_t, 2>{size, size})) << icon;
    }
    // The build's own record of the sources is no data of the game.
    EXPECT_FALSE(fs::exists(installed("share/wumpo-zuff/content-sources.txt")));
}

TEST_F(InstallTest, InstalledGameFindsItsDataAndReachesTheMainMenu) {
    // Run from an empty folder, far from any data/ folder; player data goes to XDG_DATA_HOME.
    pictures::TempFolder elsewhere("install_run");
    // An absolute path, because the game is started after a change of folder.
    fs::path report = elsewhere.path() / "report.json";
    ProgramRun run = runProgram(
        "cd " + quoted(elsewhere.path()) + " && XDG_DATA_HOME=" + quoted(elsewhere.path() / "xdg") + " " +
        quoted(installed("bin/wumpo")) + " --headless --frames 600 --report " + quoted(report));
    ASSERT_EQ(run.exitCode, 0) << run.out;

    std::ifstream in(report);
    // With exceptions turned off, a missing or broken report becomes a discarded value, which the
    // next assertion turns into an ordinary test failure.
    nlohmann::json written = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(written.is_object());
    // Searching the dumped text spares the test from knowing how the two entries are laid out. The
    // quotes around the scene's name keep longer names that contain it from matching.
    std::string scenes = written["scenes"].dump(), log = written["log"].dump();
    EXPECT_NE(scenes.find("\"XBWMainMenu\""), std::string::npos) << scenes;
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("no data folder"), std::string::npos) << log;
}

TEST_F(InstallTest, DesktopEntryPassesDesktopFileValidate) {
    if (!onPath("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is missing";
    ProgramRun check = runProgram("desktop-file-validate " +
                                  quoted(installed("share/applications/" + kAppId + ".desktop")) + " 2>&1");
    EXPECT_EQ(check.exitCode, 0) << check.out;
    // The validator can print warnings and hints and still exit with 0, so silence is demanded as
    // well.
    EXPECT_EQ(check.out, "");
}

TEST_F(InstallTest, AppStreamMetadataPassesAppstreamcliValidate) {
    if (!onPath("appstreamcli")) GTEST_SKIP() << "appstreamcli (appstream) is missing";
    // Without network access the result does not depend on whether the links in the metadata can
    // be reached.
    ProgramRun check = runProgram("appstreamcli validate --no-net " +
                                  quoted(installed("share/metainfo/" + kAppId + ".metainfo.xml")) + " 2>&1");
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

} // namespace
