#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one printf-style line to standard error and to every installed
// capture. "%@" is accepted as a string argument (const char*), as the
// game's own log lines are written that way. Safe to call from any thread.
void log(const char* format, ...);

// Turns the standard-error copy off (benchmarks) or on again.
void setLogToStderr(bool enabled);

// Collects every log line written while it exists (tests). Captures nest; lines
// may arrive from other threads while it is read.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy of the lines so far.
    std::vector<std::string> lines() const;
    // Whether some line contains `text`.
    bool contains(std::string_view text) const;
    // How many lines contain `text`.
    std::size_t count(std::string_view text) const;
    void clear();

  private:
    friend void log(const char*, ...);
    std::vector<std::string> lines_;
};

} // namespace engine
