#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Which SDL renderer a window draws with. Auto takes the graphics card's,
// unless the OpenGL behind it rasterises on the processor: SDL's own software
// renderer is then faster than OpenGL emulated in software.
enum class RendererChoice { Auto, Software, Gpu };

// "auto", "software" or "gpu"; nullopt with the reason in `error` otherwise.
std::optional<RendererChoice> parseRendererChoice(std::string_view text, std::string& error);

// True for the OpenGL renderer strings of Mesa's processor rasterisers
// (llvmpipe, softpipe, swrast), whatever else the string names.
bool isSoftwareRasteriser(std::string_view glRenderer);

// The window's renderer as `choice` asks (vsync where it has it); the software
// renderer where the graphics card's cannot be had. Null, with SDL's error,
// when none can be made. Logs which one it made and why.
SDL_Renderer* createRenderer(SDL_Window* window, RendererChoice choice);

} // namespace engine
