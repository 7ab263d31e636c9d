#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/platform/DirectorInput.h"
#include "engine/platform/InputMapper.h"
#include "engine/platform/RendererChoice.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Viewport.h"

namespace engine {

struct WindowOptions {
    Size size{1024, 768};   // pixels; shrunk to fit the screen, keeping its shape
    Size design{1024, 768}; // nominal design resolution: its height stays
    bool fullscreen = false;
    std::string title = "Wumpo Zuff";
    // Seconds each frame advances the game; 0 for the time that passed. A
    // replay plays in the steps it was recorded in.
    float fixedStep = 0;
    // Each frame follows the last at once, without waiting out the animation
    // interval: a replay watched at the machine's speed (with a fixed step it
    // plays the same).
    bool unpaced = false;
    RendererChoice renderer = RendererChoice::Auto;
};

// The desktop backend: an SDL window with the renderer its options choose
// (see RendererChoice), vsync where the display has it, frames paced to the
// director's animation interval (in a browser page, the page paces them). The
// design height stays and the width follows the window (fixed height) through
// resizes and F11 full screen, between the shapes the layouts are drawn for
// (see Viewport); drawing is at the drawable's full pixel density.
//
// Input: mouse and touch screen are touches, the arrows and a gamepad steer
// through tap zones or tilt (see InputMapper and Controls) or move the focus
// between buttons, Esc calls the back handler, being minimised calls the
// application's background hook (and coming back its foreground hook), and
// losing the keyboard to another window its focus hook.
class Window {
  public:
    using Options = WindowOptions;

    // nullptr and a log line when SDL cannot open a window or a renderer.
    static std::unique_ptr<Window> create(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's drawable size in pixels.
    Size getFrameSize() const;
    // The window's size in its own coordinates (points on a high-density
    // display, where the drawable has more pixels): what mouse and touch
    // positions are given in.
    Size getWindowSize() const;
    // Dots per inch of the window's display (96 where SDL cannot tell).
    float getDpi() const;
    // Recomputes the design size for the window (fixed height) and gives it
    // to the director.
    void setDesignResolution(Size design);
    Size getDesignSize() const { return drawViewport_.designSize(); }

    // Esc (and the gamepad's back button); without a handler it does nothing.
    void setBackHandler(std::function<void()> handler) { input_.setBackHandler(std::move(handler)); }
    // Keys the game binds itself (F5, P): called on each key press before
    // the input mapping; returning true consumes the key.
    void setKeyHandler(std::function<bool(SDL_Keycode key)> handler) { keys_ = std::move(handler); }
    void setApplicationHooks(std::function<void()> enterBackground, std::function<void()> enterForeground) {
        input_.setApplicationHooks(std::move(enterBackground), std::move(enterForeground));
    }
    void setFocusHooks(std::function<void()> loseFocus, std::function<void()> gainFocus) {
        input_.setFocusHooks(std::move(loseFocus), std::move(gainFocus));
    }
    // What the window's events are mapped by (tests push events through it).
    InputMapper& inputMapper() { return mapper_; }

    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    bool isAccelerated() const { return accelerated_; }
    bool hasVsync() const { return vsync_; }

    // Runs frames until the window is closed or `close` is called.
    void run();
    // One frame: events, the director's frame (while it animates), drawing
    // and presenting. False once the window has been closed.
    bool runFrame();
    void close() { open_ = false; }
    const SdlRenderer& renderer() const { return *renderer_; }
    SDL_Window* sdlWindow() const { return window_; }

  private:
    Window(SDL_Window* window, SDL_Renderer* renderer, const Options& options);

    void handleEvent(const SDL_Event& event);
    void onResized();
    void openController(int deviceIndex);
    void closeController(SDL_JoystickID instance);
    void waitInBackground();
    float frameSeconds();
    void pace(Uint64 frameStart);

    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;
    bool accelerated_ = false;
    bool vsync_ = false;
    RenderQueue queue_;
    DirectorInput input_{[] { return double(SDL_GetTicks64()) / 1000.0; }};
    InputMapper mapper_{input_};
    Size design_;
    Viewport drawViewport_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::function<bool(SDL_Keycode)> keys_;
    float fixedStep_ = 0;
    bool unpaced_ = false;
    Uint64 lastFrame_ = 0;
    bool open_ = true;
};

} // namespace engine
