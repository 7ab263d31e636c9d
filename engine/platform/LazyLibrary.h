#pragma once

#include <atomic>
#include <mutex>
#include <type_traits>

// A shared library opened on the first call into it rather than when the
// program starts: the libraries behind sound, text and some image formats
// bring dozens of their own, and loading them all costs more than the game
// takes to draw its first frame. A program links forwarders in the library's
// place (WUMPO_FORWARD); each finds its namesake in the library on its first
// call. The browser build links the libraries themselves and no forwarders.

namespace engine {

class LazyLibrary {
  public:
    // `soname`: the file the loader looks for; `user`: who says so in the log when it does not load.
    LazyLibrary(const char* soname, const char* user) : soname_(soname), user_(user) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    const char* soname() const { return soname_; }
    // Whether a call went to the library already (nothing is opened to find out).
    bool isOpen() const { return handle_.load(std::memory_order_acquire) != nullptr; }
    // The function `name` of the library, opened now if it was not; null where either is missing
    // (the library's absence is logged once).
    void* find(const char* name);
    template <class Function> Function function(const char* name) {
        return reinterpret_cast<Function>(find(name));
    }

  private:
    const char* soname_;
    const char* user_;
    std::once_flag opening_;
    std::atomic<void*> handle_{nullptr};
};

// What a forwarded call returns where the library is missing: nothing, zero or null.
template <class Result> Result noResult() {
    if constexpr (!std::is_void_v<Result>) return Result{};
}

} // namespace engine

// Defines the C function `name` forwarding its call to the one in `library`, an engine::LazyLibrary&.
#define WUMPO_FORWARD(library, Result, name, params, args)                                                   \
    extern "C" Result SDLCALL name params {                                                                  \
        static const auto real = (library).function<decltype(&name)>(#name);                                 \
        if (!real) return engine::noResult<Result>();                                                        \
        return real args;                                                                                    \
    }
