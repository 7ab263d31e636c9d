#pragma once

#include <SDL.h>

namespace engine {

// Lets go of the pictures of a software renderer's cache (a map to values
// with an SDL `texture`, nullptr when it could not be made, and the
// `lastFrame` they were asked for) not asked for in `frame` or the frame
// before it.
template <class Pictures> void dropUnusedPictures(Pictures& pictures, unsigned long frame) {
    for (auto it = pictures.begin(); it != pictures.end();) {
        if (frame - it->second.lastFrame > 1) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = pictures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
