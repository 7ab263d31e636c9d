#pragma once

// The benchmarks that time or measure the game as a whole program start it
// as a child process and wait for it here.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Runs `program` with `arguments` and this process's environment plus
// `extraEnvironment` (earlier entries win), its standard output in `output`
// and its errors discarded; true when it exits with 0. `usage`, when given,
// receives the child's resource use (its peak resident set among them).
inline bool runProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& extraEnvironment,
                       const std::string& output = "/dev/null", rusage* usage = nullptr) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = extraEnvironment;
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    rusage ignored{};
    if (wait4(child, &status, 0, usage ? usage : &ignored) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace bench
