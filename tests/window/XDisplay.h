#pragma once

// What the real-window tests (and the benchmarks that run the game in a
// window) share: a private X display (Xvfb, alone or with the
// openbox window manager, started on a free display number and stopped with
// the test) and programs run in the background on it.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace xdisplay {

inline bool onPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool waitFor(const std::function<bool()>& ready, double seconds) {
    for (auto start = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds);) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A program started in the background on `display` (none: the environment's)
// with its output in `log`; stopped (SIGTERM) when let go.
class Background {
  public:
    Background(const std::vector<std::string>& argv, const std::string& display, const std::string& log) {
        pid_ = fork();
        if (pid_ != 0) return;
        if (!display.empty()) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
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
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // SIGTERM, then SIGKILL if it has not ended within three seconds: a
    // program stuck inside the X library (SDL turns SIGTERM into a quit
    // event it may never read) must not hang the test.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (ended(3)) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    // Asks the program to end (SIGTERM, a window's close) and waits up to `seconds` for it.
    bool quit(double seconds) {
        if (pid_ <= 0) return true;
        kill(pid_, SIGTERM);
        return ended(seconds);
    }
    // Waits up to `seconds` for the program to end by itself.
    bool ended(double seconds) {
        return waitFor(
            [this] {
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
                pid_ = 0;
                return true;
            },
            seconds);
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = 0;
};

// Xvfb alone on a display of its own with one screen of `screen`
// ("WIDTHxHEIGHTxDEPTH"), up while this lives; its log goes to `log`.
class Xvfb {
  public:
    static bool available() { return onPath("Xvfb"); }

    Xvfb(const std::string& screen, const std::string& log) {
        // Xvfb takes the first display number free and writes it to the pipe
        // once it listens: servers started side by side never share a display.
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        process_ = std::make_unique<Background>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                                     screen, "-nolisten", "tcp"},
            "", log);
        close(pipeEnds[1]);
        std::string number = readLine(pipeEnds[0], 20);
        close(pipeEnds[0]);
        if (!number.empty()) name_ = ":" + number;
    }

    // ":N"; "" when the server did not come up.
    const std::string& name() const { return name_; }

  private:
    // The digits written to `fd` up to a newline, waiting up to `seconds`;
    // "" when the writer ends or the time runs out first.
    static std::string readLine(int fd, int seconds) {
        std::string line;
        for (auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds);) {
            pollfd waiting{fd, POLLIN, 0};
            if (poll(&waiting, 1, 100) <= 0) continue;
            char c = 0;
            if (read(fd, &c, 1) != 1) return "";
            if (c == '\n') return line;
            if (c >= '0' && c <= '9') line += c;
        }
        return "";
    }

    std::unique_ptr<Background> process_;
    std::string name_;
};

// Xvfb (1600 x 1000) and openbox on a display of their own, up while this
// lives; their logs go into `logFolder`.
class PrivateDisplay {
  public:
    // Whether Xvfb, openbox, and xdotool and xprop (which the tests drive windows with) are installed.
    static bool available() {
        return onPath("Xvfb") && onPath("openbox") && onPath("xdotool") && onPath("xprop");
    }

    explicit PrivateDisplay(const std::filesystem::path& logFolder) {
        server_ = std::make_unique<Xvfb>("1600x1000x24", (logFolder / "xvfb.log").string());
        name_ = server_->name();
        if (name_.empty()) return;
        manager_ = std::make_unique<Background>(std::vector<std::string>{"openbox"}, name_,
                                                (logFolder / "openbox.log").string());
        // A window mapped while the manager is still taking over the display
        // may never be shown (SDL then waits for it forever): ready only once
        // the manager has announced itself on the root window.
        ready_ = waitFor(
            [&] {
                return run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
            },
            20);
    }
    ~PrivateDisplay() {
        manager_.reset();
        server_.reset();
    }

    // Whether the server and its window manager came up.
    bool ready() const { return ready_; }
    // ":N"
    const std::string& name() const { return name_; }

    // A command run on the display; its output.
    std::string run(const std::string& commandLine) const {
        std::string command = "DISPLAY=" + name_ + " " + commandLine + " 2>/dev/null";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            pclose(pipe);
        }
        return output;
    }

  private:
    std::string name_;
    std::unique_ptr<Xvfb> server_;
    std::unique_ptr<Background> manager_;
    bool ready_ = false;
};

} // namespace xdisplay
