// The level bot stopped as a developer stops it, by a SIGTERM or Ctrl-C while
// it searches: every copy of the run it forked ends with it, and its own
// temporary folder goes. This process takes in whatever the bot leaves
// running (a child subreaper), so a copy left over shows as a child of ours.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/pictures/PictureWriter.h"

namespace fs = std::filesystem;

namespace {

// The processes `process` ("self" or a pid) is the parent of, zombies included.
std::vector<pid_t> childrenOf(const std::string& process) {
    std::vector<pid_t> found;
    std::error_code error;
    for (fs::directory_iterator task("/proc/" + process + "/task", error), end; !error && task != end;
         task.increment(error)) {
        std::ifstream list(task->path() / "children");
        for (pid_t child; list >> child;)
            found.push_back(child);
    }
    return found;
}

std::vector<pid_t> children() { return childrenOf("self"); }

// Reaps what has ended; true when no child is left within `seconds`.
bool childrenGone(int seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (children().empty()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void endChildren() {
    for (int round = 0; round < 100 && !children().empty(); ++round) {
        for (pid_t child : children())
            kill(child, SIGKILL);
        childrenGone(1);
    }
}

class StopTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        fs::create_directories(temporary);
    }
    void TearDown() override {
        endChildren();
        if (steps) std::fclose(steps);
        prctl(PR_SET_CHILD_SUBREAPER, 0);
    }

    // Starts the bot on the tutorial, telling each step of its search on
    // `steps`.
    void startBot() {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        bot = fork();
        if (bot == 0) {
            dup2(pipeEnds[1], STDERR_FILENO);
            int nothing = open("/dev/null", O_WRONLY);
            dup2(nothing, STDOUT_FILENO);
            close(pipeEnds[0]);
            setenv("TMPDIR", temporary.c_str(), 1);
            execl(LEVEL_BOT_BIN, "level-bot", "0", "--jobs", "1", "--verbose", "--data", WUMPO_DATA, "--out",
                  folder.file("out").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        steps = fdopen(pipeEnds[0], "r");
    }

    // Reads the bot's standard error until its search has taken a step: its
    // states are held in forked copies then. The pipe stays open, so that
    // nothing the bot leaves running ends by writing to it.
    bool searchHasStepped() {
        char line[2048];
        while (steps && std::fgets(line, sizeof line, steps))
            if (std::string(line).find("level-bot: frame ") != std::string::npos) return true;
        return false;
    }

    pictures::TempFolder folder{"bot-stop"};
    std::string temporary = folder.file("tmp");
    pid_t bot = -1;
    std::FILE* steps = nullptr;
};

TEST_P(StopTest, EveryCopyOfTheRunEndsWithTheBot) {
    startBot();
    ASSERT_GT(bot, 0);
    ASSERT_TRUE(searchHasStepped());
    ASSERT_FALSE(childrenOf(std::to_string(bot)).empty()) << "the bot's attempt is not running";

    ASSERT_EQ(kill(bot, GetParam()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(bot, &status, 0), bot);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
    EXPECT_TRUE(childrenGone(10)) << children().size() << " processes left running";
    EXPECT_TRUE(fs::is_empty(temporary));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "Terminated" : "Interrupted";
                         });

} // namespace
