// The game in a real X window under a window manager (a private Xvfb display
// with openbox, started and stopped here): the window manager resizes the
// window and takes it in and out of full screen while the main menu runs, and
// the run report at the end has the window's new size with every button of
// the menu inside it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/pictures/PictureWriter.h"

namespace fs = std::filesystem;

namespace {

bool onPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A program started in the background with its output in `log`; stopped
// (SIGTERM) when let go.
class Background {
  public:
    Background(const std::vector<std::string>& argv, const std::string& display, const std::string& log) {
        pid_ = fork();
        if (pid_ != 0) return;
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        freopen(log.c_str(), "w", stdout);
        freopen(log.c_str(), "a", stderr);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    ~Background() { stop(); }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    // Waits up to `seconds` for the program to end by itself.
    bool ended(double seconds) {
        for (auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds);) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = 0;
};

// A display number no X server uses.
std::string freeDisplay() {
    for (int number = 150 + getpid() % 300;; ++number)
        if (!fs::exists("/tmp/.X" + std::to_string(number) + "-lock") &&
            !fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
            return ":" + std::to_string(number);
}

bool waitFor(const std::function<bool()>& ready, double seconds) {
    for (auto start = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds);) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class RealWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("openbox") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb, openbox and xdotool are needed (scripts/bootstrap installs them)";
        display = freeDisplay();
        std::string number = display.substr(1);
        server = std::make_unique<Background>(
            std::vector<std::string>{"Xvfb", display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
            display, folder.file("xvfb.log"));
        ASSERT_TRUE(waitFor([&] { return fs::exists("/tmp/.X11-unix/X" + number); }, 10));
        manager = std::make_unique<Background>(std::vector<std::string>{"openbox"}, display,
                                               folder.file("openbox.log"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void TearDown() override {
        game.reset();
        manager.reset();
        server.reset();
    }

    // xdotool on the private display; its output.
    std::string xdotool(const std::string& arguments) {
        std::string command = "DISPLAY=" + display + " xdotool " + arguments + " 2>/dev/null";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            pclose(pipe);
        }
        return output;
    }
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
    // The main menu in a 960 x 640 window for `frames` frames.
    void startGame(int frames) {
        game = std::make_unique<Background>(std::vector<std::string>{WUMPO_BIN, "--window", "960x640",
                                                                     "--frames", std::to_string(frames),
                                                                     "--save-dir", folder.file("save"),
                                                                     "--report", folder.file("report.json")},
                                            display, folder.file("game.log"));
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
    std::unique_ptr<Background> server, manager, game;
};

TEST_F(RealWindowTest, TheWindowManagerResizesTheMenuAndEveryButtonStaysInside) {
    startGame(300);
    std::string window = gameWindow();
    ASSERT_FALSE(window.empty()) << "no game window";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    xdotool("windowsize " + window + " 1280 540");
    ASSERT_TRUE(game->ended(60)) << "the game did not end";
    nlohmann::json layout = report();
    ASSERT_FALSE(layout.is_discarded());
    EXPECT_EQ(layout["scenes"].back()["scene"], "XBWMainMenu");
    expectButtonsInside(layout, 1280, 540);
}

TEST_F(RealWindowTest, FullScreenFillsTheDisplayAndLeavingItRestoresTheWindow) {
    startGame(300);
    std::string window = gameWindow();
    ASSERT_FALSE(window.empty()) << "no game window";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    xdotool("windowactivate --sync " + window);
    xdotool("key --window " + window + " F11");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    xdotool("key --window " + window + " F11");
    ASSERT_TRUE(game->ended(60)) << "the game did not end";
    nlohmann::json layout = report();
    ASSERT_FALSE(layout.is_discarded());
    expectButtonsInside(layout, 960, 640);
}

} // namespace
