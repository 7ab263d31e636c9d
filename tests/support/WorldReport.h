#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

// Runs wumpo-inspect with the arguments (its standard error dropped) and
// parses the document it prints; a run that printed no JSON leaves the
// document discarded.
struct WorldReport {
    int exitCode = -1;
    nlohmann::json doc;

    static WorldReport run(const std::string& arguments) {
        std::string command = std::string(WUMPO_INSPECT_BIN) + " " + arguments + " 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        WorldReport result;
        if (!pipe) return result;
        std::string out;
        std::array<char, 4096> chunk;
        while (std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe.get()))
            out.append(chunk.data(), n);
        int status = pclose(pipe.release());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.doc = nlohmann::json::parse(out, nullptr, false);
        return result;
    }
};
