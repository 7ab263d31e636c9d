/*
 * Checks the replaceable platform bridge. install() swaps the object that shared() hands out, and
 * install(nullptr) brings the default back, so the tests fetch shared() again after each change.
 * RecordingBridge logs its calls as strings in order, which lets one comparison cover both the
 * calls and their sequence.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorn/bridge/XBPlatformBridge.h"

using vorn::XBPlatformBridge;

namespace {

// Records what the game asked for, and has an advertisement in progress until told otherwise.
class RecordingBridge : public XBPlatformBridge {
  public:
    void onGameStarted() override { calls.push_back("gameStarted"); }
    void showMoreGames() override { calls.push_back("moreGames"); }
    bool showAdsNextInterstitial(const char* location) override {
        calls.push_back(std::string("showAds ") + location);
        return true;
    }
    // The opposite of the default bridge's answer, so the result shows which bridge replied.
    bool isAdShown() const override { return false; }

    std::vector<std::string> calls;
};

class XBPlatformBridgeTest : public testing::Test {
  protected:
    // The installed bridge is shared by all tests, while the recorder is local to one test body;
    // leaving it installed would leave a dangling pointer.
    void TearDown() override { XBPlatformBridge::install(nullptr); }
};

TEST_F(XBPlatformBridgeTest, DefaultHasNoAdvertisementToWaitFor) {
    XBPlatformBridge& bridge = XBPlatformBridge::shared();
    EXPECT_TRUE(bridge.showAdsNextInterstitial("main"));
    EXPECT_TRUE(bridge.isAdShown());
}

TEST_F(XBPlatformBridgeTest, InstalledBridgeReceivesTheCallsUntilRemoved) {
    RecordingBridge recording;
    XBPlatformBridge::install(&recording);
    XBPlatformBridge::shared().onGameStarted();
    XBPlatformBridge::shared().showAdsNextInterstitial("main");
    XBPlatformBridge::shared().showMoreGames();
    EXPECT_FALSE(XBPlatformBridge::shared().isAdShown());
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"gameStarted", "showAds main", "moreGames"}));

    XBPlatformBridge::install(nullptr);
    XBPlatformBridge::shared().showMoreGames();
    EXPECT_EQ(recording.calls.size(), 3u);
    EXPECT_TRUE(XBPlatformBridge::shared().isAdShown());
}

} // namespace
