#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/bridge/XBBrowserLauncher.h"
#include "app/bridge/XBDesktopHost.h"
#include "app/bridge/XBGameUtilsProtocol.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "support/EngineTest.h"
#include "vorn/bridge/XBPlatformBridge.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using vorn::XBBrowserLauncher;
using vorn::XBDesktopHost;
using vorn::XBGameUtilsProtocol;

namespace {

// Notes the links it is asked to open instead of starting a browser.
class RecordingLauncher : public XBBrowserLauncher {
  public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class XBDesktopHostTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        useLinks("");
    }
    void TearDown() override {
        // The tests' hosts are locals and are already destroyed when this runs, so the protocol
        // must drop its pointer before anything else uses it.
        XBGameUtilsProtocol::setHost(nullptr);
        engine::FileUtils::shared().reset();
        EngineTest::TearDown();
    }
    // Picks which set of link data the next request reads. It can be called with a host already in
    // place, since the links are looked up at each request.
    static void useLinks(const std::string& folder) {
        engine::FileUtils::shared().setResourceRoot(WUMPO_FIXTURES "/bridge/" + folder);
    }

    RecordingLauncher launcher;
};

TEST_F(XBDesktopHostTest, AdvertisementsFailAtOnceSoTheAdSceneMovesOn) {
    XBDesktopHost host(&launcher);
    XBGameUtilsProtocol::setHost(&host);
    LogCapture logged;
    XBGameUtilsProtocol::showAdsNextInterstitial("main");
    // The flag is set although the advertisement failed: it says that the request is over, which
    // is what the waiting scene needs to know.
    EXPECT_TRUE(XBGameUtilsProtocol::isAdShown());
    EXPECT_EQ(logged.lines(), (std::vector<std::string>{"show next Interstitial", "c++ Ads Failed"}));
}

TEST_F(XBDesktopHostTest, MoreGamesAndTheSocialPageOpenTheLinksOfTheData) {
    XBDesktopHost host(&launcher);
    XBGameUtilsProtocol::setHost(&host);
    LogCapture logged;
    XBGameUtilsProtocol::showMoreGames();
    XBGameUtilsProtocol::showFacebook();
    EXPECT_EQ(launcher.opened, (std::vector<std::string>{"https://games.example.org/more?from=wumpo",
                                                         "https://social.example.org/wumpozuff"}));
    EXPECT_EQ(logged.count("XBDesktopHost: opening https://"), 2u);
}

TEST_F(XBDesktopHostTest, HeadlessOnlyLogsTheLinks) {
    XBDesktopHost host(nullptr);
    XBGameUtilsProtocol::setHost(&host);
    LogCapture logged;
    XBGameUtilsProtocol::showMoreGames();
    EXPECT_EQ(logged.count("https://games.example.org/more?from=wumpo (headless: not opened)"), 1u);
}

TEST_F(XBDesktopHostTest, LinksThatAreNotWebPagesOrAreMissingAreLoggedAndNotOpened) {
    useLinks("unsafe");
    XBDesktopHost host(&launcher);
    XBGameUtilsProtocol::setHost(&host);
    LogCapture logged;
    XBGameUtilsProtocol::showMoreGames();
    XBGameUtilsProtocol::showFacebook();
    // The recording launcher accepts whatever it is given, so an empty list shows that the host
    // itself turned the links down.
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_EQ(logged.count("(file:///etc/passwd) is not an http(s) link; not opened"), 1u);
    EXPECT_EQ(logged.count("links.plist has no link \"social\""), 1u);

    useLinks("nowhere");
    // Without this the lines of the first two requests would be counted with those of the third.
    logged.clear();
    XBGameUtilsProtocol::showMoreGames();
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_EQ(logged.lines().size(), 2u) << "the operation's line and the missing file's";
}

TEST_F(XBDesktopHostTest, InstalledHostAnswersTheGamesBridge) {
    vorn::XBDesktopHost::install(true);
    vorn::XBPlatformBridge& bridge = vorn::XBPlatformBridge::shared();
    LogCapture logged;
    bridge.showAdsNextInterstitial("main");
    EXPECT_TRUE(bridge.isAdShown());
    bridge.showMoreGames();
    EXPECT_EQ(logged.lines(),
              (std::vector<std::string>{"show next Interstitial", "c++ Ads Failed", "more games",
                                        "XBDesktopHost: https://games.example.org/more?from=wumpo "
                                        "(headless: not opened)"}));
    // The fixture's tear-down clears the protocol's host but not the platform bridge, so what was
    // installed here is removed here.
    vorn::XBPlatformBridge::install(nullptr);
}

TEST(XBBrowserLauncher, OnlyAbsoluteWebLinksWithAHostAreWebLinks) {
    struct Case {
        const char* url;
        bool web;
    };
    // The scheme may be in capitals and shell characters are allowed, as no shell sees the link.
    // An empty host, another scheme, a leading dash, a space or a line break rules a link out.
    for (const Case& c : std::vector<Case>{{"https://example.org", true},
                                           {"HTTP://example.org/a?b=c#d", true},
                                           {"https://example.org/$(reboot);`id`'\"", true},
                                           {"https://", false},
                                           {"https:///path", false},
                                           {"file:///etc/passwd", false},
                                           {"javascript:alert(1)", false},
                                           {"--help", false},
                                           {"https://example.org/a b", false},
                                           {"https://example.org/\n--new-window", false},
                                           {"", false}}) {
        EXPECT_EQ(XBBrowserLauncher::isWebLink(c.url), c.web) << c.url;
    }
}

// A stand-in "xdg-open" first on PATH writes how many arguments it got and the first one.
class FakeOpener {
  public:
    FakeOpener() {
        // An array, not a pointer to a literal, because mkdtemp writes the folder's real name over
        // the X's.
        char pattern[] = "/tmp/wumpo-opener-XXXXXX";
        folder_ = mkdtemp(pattern);
        // "$0.seen" puts the result beside the script. The first argument is written without a
        // line break after it, so the test can compare the text exactly.
        std::ofstream(folder_ / "xdg-open") << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.seen\"\n";
        fs::permissions(folder_ / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (folder_.string() + ":" + savedPath_).c_str(), 1);
    }
    ~FakeOpener() {
        setenv("PATH", savedPath_.c_str(), 1);
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    std::string seen() const {
        // If the opener never ran, the file does not exist and the result is an empty string.
        std::ifstream in(folder_ / "xdg-open.seen");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

  private:
    fs::path folder_;
    std::string savedPath_;
};

TEST(XBBrowserLauncher, StartsTheOpenerWithTheLinkAsItsOneArgumentAndNoShell) {
    FakeOpener opener;
    // A shell would expand or split this text; arriving unchanged, and as one argument, shows that
    // none was involved.
    const std::string url = "https://example.org/?q=$(touch${IFS}/tmp/x)&r=`id`;'\"|*";
    const pid_t child = XBBrowserLauncher::spawn(url);
    ASSERT_GT(child, 0);
    int status = 0;
    // Waiting for the child also makes sure that the script has finished writing before its file
    // is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(opener.seen(), "1\n" + url);
}

TEST(XBBrowserLauncher, WhatIsNotAWebLinkStartsNothing) {
    FakeOpener opener;
    LogCapture logged;
    EXPECT_EQ(XBBrowserLauncher::spawn("file:///etc/passwd"), -1);
    EXPECT_EQ(logged.count("is not an http(s) link; not opened"), 1u);
    EXPECT_EQ(opener.seen(), "");
}

} // namespace
