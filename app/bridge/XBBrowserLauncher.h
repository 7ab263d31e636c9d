#pragma once

#include <string>

#include <sys/types.h>

namespace vorn {

// Opens web links in the system's browser through "xdg-open" (found through PATH), started directly
// with the link as its one argument: no shell sees the link, so nothing in it can change the command.
// In a browser page, a link opens in a new tab of that browser.
class XBBrowserLauncher {
  public:
    virtual ~XBBrowserLauncher() = default;

    // An absolute http or https link with a host and without spaces or control characters: the only
    // links handed to the browser.
    static bool isWebLink(const std::string& url);

#ifndef __EMSCRIPTEN__
    // Starts "xdg-open url" and returns its process id, or -1 (logged) when it could not start or the
    // link is not a web link. The caller waits for the process.
    static pid_t spawn(const std::string& url);
#endif

    // Starts it and waits for it on a thread of its own, so that an opener that stays in the foreground
    // with the browser never holds the game. False (logged) when it could not start.
    virtual bool open(const std::string& url);
};

} // namespace vorn
