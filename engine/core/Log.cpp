/*
 * Formats a line once, then hands it to standard error and to each installed capture under one
 * lock. Captures register their own address when constructed and remove it when destroyed, so a
 * capture must stay at one place in memory. The same lock guards the captures' stored lines, so
 * reading and clearing them cannot collide with a thread that is logging.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::atomic<bool> logToStderr{true};

// Lines may come from any thread (platform reports arrive on threads of their own): the captures and
// their lines are kept under one lock.
std::mutex& logLock() {
    // Built on first use, so a line logged during another file's static initialisation finds the
    // lock ready.
    static std::mutex lock;
    return lock;
}

std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> installed;
    return installed;
}

// "%@" is the string conversion of the game's log lines; printf knows it as "%s".
std::string printfFormat(const char* format) {
    std::string result(format);
    for (std::size_t at = result.find("%@"); at != std::string::npos; at = result.find("%@", at + 2)) {
        if (at > 0 && result[at - 1] == '%') continue; // "%%@" is a literal "%@"
        result[at + 1] = 's';
    }
    return result;
}

} // namespace

void log(const char* format, ...) {
    std::string fmt = printfFormat(format ? format : "");
    va_list args;
    va_start(args, format);
    // Measuring the length uses up an argument list, so the first pass runs on a copy and the
    // second on the original.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, fmt.c_str(), copy);
    va_end(copy);
    // A formatting error gives a negative length, and the line is then written empty.
    std::string line(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
    // The extra byte is the string's own terminator, where vsnprintf puts its closing zero.
    if (needed > 0) std::vsnprintf(line.data(), line.size() + 1, fmt.c_str(), args);
    va_end(args);

    std::lock_guard<std::mutex> hold(logLock());
    if (logToStderr) std::fprintf(stderr, "%s\n", line.c_str());
    for (LogCapture* capture : captures())
        capture->lines_.push_back(line);
}

void setLogToStderr(bool enabled) { logToStderr = enabled; }

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> hold(logLock());
    captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> hold(logLock());
    auto& installed = captures();
    // Removal goes by address, so captures may end in any order.
    installed.erase(std::remove(installed.begin(), installed.end(), this), installed.end());
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> hold(logLock());
    return lines_;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> hold(logLock());
    lines_.clear();
}

// Leaves the locking to count: taking the lock here as well would deadlock, as std::mutex is not
// recursive.
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

std::size_t LogCapture::count(std::string_view text) const {
    std::lock_guard<std::mutex> hold(logLock());
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

} // namespace engine
