// The game in a real X window under a window manager (a private Xvfb display
// with openbox, started and stopped here): the window manager resizes the
// window and takes it in and out of full screen while the main menu runs, and
// the run report at the end (the game asked to quit once it has drawn the new
// size) has the window's size with every button of the menu inside it. The
// pictures are read back from the X server: the window has no black band, and
// in full screen it covers the display from its corner.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/pictures/PictureWriter.h"
#include "window/XDisplay.h"

// Last: Xlib defines macros (Bool, None, Status) the other headers would meet.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using xdisplay::Background;
using xdisplay::waitFor;

// The rows and columns of a window (or the whole screen) that are black from
// end to end, as the X server shows them (every channel at most 16); -1 when
// it cannot be read.
struct BlackLines {
    int rows = -1, columns = -1;
    bool none() const { return rows == 0 && columns == 0; }
};

// `window`: an X window id as xdotool prints it, or "" for the whole screen.
BlackLines blackLinesIn(const std::string& name, const std::string& window) {
    BlackLines black;
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return black;
    Window shown = window.empty() ? DefaultRootWindow(display) : Window(std::stoul(window));
    XWindowAttributes screen;
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, shown, &screen) && screen.map_state == IsViewable)
        image = XGetImage(display, shown, 0, 0, screen.width, screen.height, AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(display);
        return black;
    }
    black = {0, 0};
    auto isBlack = [image](int x, int y) {
        unsigned long pixel = XGetPixel(image, x, y);
        return (pixel & 0xff) <= 16 && ((pixel >> 8) & 0xff) <= 16 && ((pixel >> 16) & 0xff) <= 16;
    };
    std::vector<bool> columnBlack(std::size_t(screen.width), true);
    for (int y = 0; y < screen.height; ++y) {
        bool rowBlack = true;
        for (int x = 0; x < screen.width; ++x)
            if (!isBlack(x, y)) {
                rowBlack = false;
                columnBlack[std::size_t(x)] = false;
            }
        black.rows += rowBlack;
    }
    for (bool column : columnBlack)
        black.columns += column;
    XDestroyImage(image);
    XCloseDisplay(display);
    return black;
}

class RealWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xdisplay::PrivateDisplay::available())
            GTEST_SKIP() << "Xvfb, openbox, xdotool and xprop are needed (scripts/bootstrap installs them)";
        server = std::make_unique<xdisplay::PrivateDisplay>(folder.path());
        ASSERT_TRUE(server->ready()) << "Xvfb or openbox did not start";
        display = server->name();
    }
    void TearDown() override {
        game.reset();
        server.reset();
    }

    std::string xdotool(const std::string& arguments) { return server->run("xdotool " + arguments); }
    std::string gameWindow() {
        std::string found;
        waitFor(
            [&] {
                found = xdotool("search --onlyvisible --pid " + std::to_string(game->pid()));
                return !found.empty();
            },
            20);
        return found.substr(0, found.find('\n'));
    }
    // The window's place and size on the screen as the window manager has it: "X Y W H".
    std::string geometry(const std::string& window) {
        std::string shell = xdotool("getwindowgeometry --shell " + window), place;
        for (const char* key : {"X=", "Y=", "WIDTH=", "HEIGHT="}) {
            std::size_t at = shell.find(std::string("\n") + key); // after the line "WINDOW=..."
            if (at == std::string::npos) return shell;
            std::size_t value = at + 1 + std::strlen(key);
            place += (place.empty() ? "" : " ") + shell.substr(value, shell.find('\n', value) - value);
        }
        return place;
    }
    // The game in a 960 x 640 window, on its main menu (its field has started, past the intro); the
    // window's id, or "" when it did not get there.
    std::string startOnMainMenu() {
        game = std::make_unique<Background>(std::vector<std::string>{WUMPO_BIN, "--window", "960x640",
                                                                     "--save-dir", folder.file("save"),
                                                                     "--report", folder.file("report.json")},
                                            display, folder.file("game.log"));
        std::string window = gameWindow();
        bool onMenu = waitFor(
            [&] {
                std::ifstream log(folder.file("game.log"));
                std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
                return text.find("field start:") != std::string::npos;
            },
            60);
        return onMenu ? window : "";
    }
    // Whether the window manager gives the window that place ("X Y W H", or "W H" for the size
    // alone) and the game has drawn all of `window` ("" for the whole screen) without a black band,
    // within 20 seconds.
    bool drawnWhole(const std::string& window, const std::string& place, const std::string& picture) {
        return waitFor(
            [&] {
                std::string now = geometry(window);
                bool placed = now.size() >= place.size() &&
                              now.compare(now.size() - place.size(), place.size(), place) == 0;
                return placed && blackLinesIn(display, picture).none();
            },
            20);
    }
    // Asks the game to quit, and reads the report it writes on the way out.
    nlohmann::json quitAndReport() {
        EXPECT_TRUE(game->quit(60)) << "the game did not end";
        return report();
    }
    nlohmann::json report() {
        std::ifstream in(folder.file("report.json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
    void expectButtonsInside(const nlohmann::json& layout, double width, double height) {
        EXPECT_EQ(layout["window"]["width"].get<double>(), width);
        EXPECT_EQ(layout["window"]["height"].get<double>(), height);
        int shown = 0;
        for (const auto& button : layout["buttons"]) {
            if (!button["visible"].get<bool>()) continue;
            ++shown;
            double x = button["x"], y = button["y"], w = button["w"], h = button["h"];
            EXPECT_TRUE(x >= -0.5 && y >= -0.5 && x + w <= width + 0.5 && y + h <= height + 0.5)
                << button.dump();
        }
        // Play, options and credits: without links the "more games" and social buttons are hidden.
        EXPECT_GE(shown, 3) << layout.dump();
    }

    pictures::TempFolder folder{"real_window"};
    std::string display;
    std::unique_ptr<xdisplay::PrivateDisplay> server;
    std::unique_ptr<Background> game;
};

TEST_F(RealWindowTest, TheWindowManagerResizesTheMenuAndEveryButtonStaysInside) {
    std::string window = startOnMainMenu();
    ASSERT_FALSE(window.empty()) << "no main menu in a window";
    xdotool("windowsize " + window + " 1280 540");
    EXPECT_TRUE(drawnWhole(window, "1280 540", window)) << geometry(window);
    nlohmann::json layout = quitAndReport();
    ASSERT_FALSE(layout.is_discarded());
    EXPECT_EQ(layout["scenes"].back()["scene"], "XBWMainMenu");
    expectButtonsInside(layout, 1280, 540);
}

// F11: the window covers the display from its corner with the menu drawn
// across it, and the report, taken in full screen, has the display's size
// with every button inside.
TEST_F(RealWindowTest, FullScreenCoversTheDisplayWithTheMenuLaidOutAcrossIt) {
    std::string window = startOnMainMenu();
    ASSERT_FALSE(window.empty()) << "no main menu in a window";
    EXPECT_FALSE(blackLinesIn(display, "").none()); // the screen around the window
    xdotool("windowactivate --sync " + window);
    xdotool("key --window " + window + " F11");
    EXPECT_TRUE(drawnWhole(window, "0 0 1600 1000", "")) << geometry(window);
    nlohmann::json layout = quitAndReport();
    ASSERT_FALSE(layout.is_discarded());
    EXPECT_EQ(layout["scenes"].back()["scene"], "XBWMainMenu");
    expectButtonsInside(layout, 1600, 1000);
}

TEST_F(RealWindowTest, LeavingFullScreenRestoresTheWindow) {
    std::string window = startOnMainMenu();
    ASSERT_FALSE(window.empty()) << "no main menu in a window";
    xdotool("windowactivate --sync " + window);
    xdotool("key --window " + window + " F11");
    EXPECT_TRUE(drawnWhole(window, "0 0 1600 1000", "")) << geometry(window);
    xdotool("key --window " + window + " F11");
    EXPECT_TRUE(drawnWhole(window, "960 640", window)) << geometry(window);
    nlohmann::json layout = quitAndReport();
    ASSERT_FALSE(layout.is_discarded());
    expectButtonsInside(layout, 960, 640);
}

} // namespace
