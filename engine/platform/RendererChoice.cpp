#include "engine/platform/RendererChoice.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// GL_RENDERER of the context an OpenGL renderer has made current; empty for
// renderers of other APIs, or when it cannot be read.
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return {};
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Into the window's own framebuffer: asked to choose, SDL on Linux first
// opens a hidden OpenGL window to see whose driver it is, which with Mesa
// leaves its whole rasteriser loaded (some 60 MB resident).
SDL_Renderer* createSoftware(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

std::optional<RendererChoice> parseRendererChoice(std::string_view text, std::string& error) {
    if (text == "auto") return RendererChoice::Auto;
    if (text == "software") return RendererChoice::Software;
    if (text == "gpu") return RendererChoice::Gpu;
    error = "expected auto, software or gpu, not \"" + std::string(text) + "\"";
    return std::nullopt;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string name = lowered(glRenderer);
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast"})
        if (name.find(rasteriser) != std::string::npos) return true;
    return false;
}

SDL_Renderer* createRenderer(SDL_Window* window, RendererChoice choice) {
    if (choice == RendererChoice::Software) {
        log("Window: drawing in software, as asked");
        return createSoftware(window);
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        log("Window: no accelerated renderer (%s), drawing in software", SDL_GetError());
        return createSoftware(window);
    }
    std::string glName = glRendererName(renderer);
    if (choice == RendererChoice::Auto && isSoftwareRasteriser(glName)) {
        log("Window: OpenGL is rasterised in software (%s), drawing with SDL's software renderer",
            glName.c_str());
        SDL_DestroyRenderer(renderer);
        return createSoftware(window);
    }
    return renderer;
}

} // namespace engine
