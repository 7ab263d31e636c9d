/*
 * Checks the static protocol through which the game reports events and asks for advertisements and
 * pages. Each operation writes its log line and then calls the host, if one is set; the answers
 * about advertisements come back through report functions that set flags the game polls. Host,
 * flags and game manager are shared by the whole process, so the fixture sets up a host and a
 * current level for each test and takes them away afterwards.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/bridge/XBBridgeHost.h"
#include "app/bridge/XBGameUtilsProtocol.h"
#include "bridge/BridgeOperations.h"
#include "engine/core/Log.h"
#include "support/EngineTest.h"
#include "vorn/manager/XBGameManager.h"

using engine::LogCapture;
using vorn::XBGameUtilsProtocol;

namespace {

// Notes the host calls it gets.
class RecordingHost : public vorn::XBBridgeHost {
  public:
    void showAds() override { calls.push_back("showAds"); }
    void moreGames() override { calls.push_back("moreGames"); }
    void showFacebook() override { calls.push_back("showFacebook"); }
    void levelStarted(int levelNumber) override {
        calls.push_back("levelStarted(" + std::to_string(levelNumber) + ")");
    }
    void gameStarted() override { calls.push_back("gameStarted"); }
    void caheAds() override { calls.push_back("caheAds"); }
    void cacheMoreApps() override { calls.push_back("cacheMoreApps"); }

    std::vector<std::string> calls;
};

class XBGameUtilsProtocolTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Levels are counted from 0 inside the game and from 1 for the host, so index 4 is
        // reported as levelStarted(5).
        startLevel(4);
        XBGameUtilsProtocol::setHost(&host);
    }
    void TearDown() override {
        XBGameUtilsProtocol::setHost(nullptr);
        manager->doInit();
        EngineTest::TearDown();
    }

    vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
    RecordingHost host;
};

TEST_F(XBGameUtilsProtocolTest, EveryOperationLogsThenCallsItsHostMethod) {
    for (const BridgeOperation& operation : bridgeOperations()) {
        SCOPED_TRACE(operation.logLine);
        host.calls.clear();
        LogCapture logged;
        operation.run();
        EXPECT_EQ(logged.lines(), std::vector<std::string>{operation.logLine});
        EXPECT_EQ(host.calls, std::vector<std::string>{operation.hostCall});

        XBGameUtilsProtocol::setHost(nullptr); // without a host: the log line alone
        logged.clear();
        operation.run();
        EXPECT_EQ(logged.lines(), std::vector<std::string>{operation.logLine});
        // Still the one call from the run with a host: the second run added nothing.
        EXPECT_EQ(host.calls.size(), 1u);
        XBGameUtilsProtocol::setHost(&host);
    }
}

TEST_F(XBGameUtilsProtocolTest, LevelStartedWithoutACurrentLevelIsSkipped) {
    // Drops the level that SetUp made current, so there is no number to report and the host is
    // left alone.
    manager->doInit();
    LogCapture logged;
    XBGameUtilsProtocol::onLevelStarted();
    EXPECT_EQ(logged.lines(),
              (std::vector<std::string>{"level started", "XBGameUtilsProtocol: no current level to report"}));
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(XBGameUtilsProtocolTest, ARequestClearsTheShownFlagAndEitherReportSetsIt) {
    // The second round starts with the flag still set by the first, so it also shows that a new
    // request clears it.
    for (auto report : {&XBGameUtilsProtocol::_onAdsShown, &XBGameUtilsProtocol::_onAdsFailed}) {
        EXPECT_TRUE(XBGameUtilsProtocol::showAdsNextInterstitial("main"));
        EXPECT_FALSE(XBGameUtilsProtocol::isAdShown());
        report();
        EXPECT_TRUE(XBGameUtilsProtocol::isAdShown());
    }
}

// The reports arrive on threads of their own while the main thread polls the flags and logs: the
// accesses race for real (ThreadSanitizer checks them in scripts/test-tsan).
TEST_F(XBGameUtilsProtocolTest, ReportsFromOtherThreadsReachThePollingThread) {
    constexpr int kReporters = 4;
    LogCapture logged;
    // The flag may still be set from earlier, and the final check must see it set by these
    // reporters.
    XBGameUtilsProtocol::clearAdsReady();
    XBGameUtilsProtocol::showAdsNextInterstitial("main");
    std::atomic<int> done{0};
    std::vector<std::thread> reporters;
    for (int reporter = 0; reporter < kReporters; ++reporter) {
        reporters.emplace_back([reporter, &done] {
            XBGameUtilsProtocol::_onAdsReady();
            // Reporters 0 and 2 report shown, 1 and 3 failed, which gives the two lines of each
            // kind counted at the end.
            if (reporter % 2 == 0) {
                XBGameUtilsProtocol::_onAdsShown();
            } else {
                XBGameUtilsProtocol::_onAdsFailed();
            }
            // Counted last, so the polling loop runs until every reporter has made both its
            // reports.
            ++done;
        });
    }
    // The loop logs a line on each pass, which would flood the test's output; the capture still
    // gets the lines.
    engine::setLogToStderr(false);
    while (done < kReporters) { // frames of the advertisement scene
        static_cast<void>(XBGameUtilsProtocol::isAdShown());
        engine::log("frame");
        static_cast<void>(logged.count("c++ Ads"));
    }
    for (std::thread& reporter : reporters)
        reporter.join();
    engine::setLogToStderr(true);
    EXPECT_TRUE(XBGameUtilsProtocol::isAdShown());
    EXPECT_TRUE(XBGameUtilsProtocol::areAdsReady());
    EXPECT_EQ(logged.count("c++ Ads Shown"), 2u);
    EXPECT_EQ(logged.count("c++ Ads Failed"), 2u);
}

} // namespace
