/*
 * The library is loaded at most once even when threads race, and a failed load is final: later
 * lookups return null without trying or logging again.
 */
#include "engine/platform/LazyLibrary.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

void* LazyLibrary::find(const char* name) {
    std::call_once(opening_, [this] {
        void* handle = SDL_LoadObject(soname_);
        if (!handle) log("%s: %s does not load (%s)", user_, soname_, SDL_GetError());
        handle_.store(handle, std::memory_order_release);
    });
    void* handle = handle_.load(std::memory_order_acquire);
    return handle ? SDL_LoadFunction(handle, name) : nullptr;
}

} // namespace engine
