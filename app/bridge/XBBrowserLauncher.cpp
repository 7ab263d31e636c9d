/*
 * Checks that a string is an absolute web link and hands it to the system's browser. Both builds
 * pass through acceptedLink first, so a refused link is logged and starts nothing. On the desktop,
 * spawn starts the opener and open leaves the waiting to a detached thread; in a web page, open
 * calls window.open instead.
 */
#include "app/bridge/XBBrowserLauncher.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

#include "engine/core/Log.h"

namespace vorn {
namespace {

bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    if (text.size() < length) return false;
    return std::equal(prefix, prefix + length, text.begin(), [](char a, char b) {
        // std::tolower is undefined for negative values, which a plain char may hold, hence the
        // casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

bool XBBrowserLauncher::isWebLink(const std::string& url) {
    std::size_t hostStart = 0;
    if (startsWithIgnoringCase(url, "https://")) {
        hostStart = 8;
    } else if (startsWithIgnoringCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    // Comparing as unsigned bytes lets the bytes of non-ASCII text (0x80 and up) through; as
    // signed chars they would be negative and count as control characters.
    const bool plain = std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7f;
    });
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    return plain && hostEnd != hostStart && hostStart < url.size();
}

namespace {

// Whether `url` is a web link; what is not is logged and never opened.
bool acceptedLink(const std::string& url) {
    if (XBBrowserLauncher::isWebLink(url)) return true;
    engine::log("XBBrowserLauncher: %s is not an http(s) link; not opened", url.c_str());
    return false;
}

} // namespace

#ifdef __EMSCRIPTEN__

namespace {
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
} // namespace

bool XBBrowserLauncher::open(const std::string& url) {
    if (!acceptedLink(url)) return false;
    openInNewTab(url.c_str());
    return true;
}

#else

namespace {
constexpr const char* kOpener = "xdg-open";
} // namespace

pid_t XBBrowserLauncher::spawn(const std::string& url) {
    if (!acceptedLink(url)) return -1;
    // argv needs writable char pointers, so the name and the link are copied into local strings
    // that outlive the spawn call.
    std::string program = kOpener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = -1;
    // posix_spawnp returns the error number itself, so the message is made from the result and not
    // from errno.
    const int failure = ::posix_spawnp(&child, kOpener, nullptr, nullptr, argv, environ);
    if (failure != 0) {
        engine::log("XBBrowserLauncher: cannot start %s for %s (%s)", kOpener, url.c_str(),
                    std::strerror(failure));
        return -1;
    }
    return child;
}

bool XBBrowserLauncher::open(const std::string& url) {
    const pid_t child = spawn(url);
    if (child < 0) return false;
    // The child must be waited for, or it would remain as a zombie process after it ends. Its id
    // is captured by value because open returns before the thread is done. The exit status is
    // dropped: true means that the opener started, not that a page appeared.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    return true;
}

#endif

} // namespace vorn
