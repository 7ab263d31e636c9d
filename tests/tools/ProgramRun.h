#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

// Runs a command line through the shell with standard error dropped: its
// exit code (-1 when it did not exit) and what it printed.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
};

inline ProgramRun runProgram(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), pclose);
    if (!pipe) return {};
    ProgramRun run;
    std::array<char, 4096> chunk;
    while (std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe.get()))
        run.out.append(chunk.data(), n);
    int status = pclose(pipe.release());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
