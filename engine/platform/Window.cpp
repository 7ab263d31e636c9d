#include "engine/platform/Window.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Director.h"

namespace engine {

namespace {

// Started and quit as one set: SDL counts starts per subsystem, so a successful start needs one
// matching quit.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
// A frame longer than this (a breakpoint, a dragged window) counts as this
// long, so the game does not jump.
constexpr float kLongestFrame = 0.25f;
#ifndef __EMSCRIPTEN__
constexpr Uint32 kBackgroundWaitMs = 50;
#endif
constexpr int kMinimumSide = 120;

// The window's size, shrunk to fit the display's usable area with its shape kept.
Size fittedSize(Size wanted) {
    SDL_Rect usable;
    // Only display 0 is asked; when it gives no usable area, the wanted size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return wanted;
    float fit = std::min({1.0f, float(usable.w) / wanted.width, float(usable.h) / wanted.height});
    // The 1.0 among the ratios keeps a window that fits from growing. For 1024x768 in a usable
    // area of 1280x720 the ratios are 1.25 and 0.9375, so the result is 960x720.
    return {std::floor(wanted.width * fit), std::floor(wanted.height * fit)};
}

// Resizable, at the display's full pixel density (the drawable may then be
// larger than the window's size in points), full screen when asked.
Uint32 windowFlags(const WindowOptions& options) {
    return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
           (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

} // namespace

std::unique_ptr<Window> Window::create(const Options& options) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log("Window: SDL video does not start: %s", SDL_GetError());
        return nullptr;
    }
    Size size = fittedSize(options.size);
    Uint32 flags = windowFlags(options);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, int(size.width)), std::max(1, int(size.height)), flags);
    SDL_Renderer* renderer = window ? createRenderer(window, options.renderer) : nullptr;
    if (!renderer) {
        log("Window: cannot open a %dx%d window: %s", int(size.width), int(size.height), SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // Small enough for any use, large enough that the design never collapses.
    SDL_SetWindowMinimumSize(window, kMinimumSide, kMinimumSide);
    return std::unique_ptr<Window>(new Window(window, renderer, options));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, const Options& options)
    : window_(window), sdlRenderer_(renderer), renderer_(std::make_unique<SdlRenderer>(renderer)),
      fixedStep_(options.fixedStep), unpaced_(options.unpaced) {
    // Nothing else draws the textures: one copy of their pixels is enough.
    renderer_->takeTexturePixels();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    Director& director = Director::shared();
    director.setRenderQueue(&queue_);
    director.startAnimation();
#ifndef __EMSCRIPTEN__
    director.setQuitAvailable(true); // a page is closed by its browser
#endif
    setDesignResolution(options.design);
    lastFrame_ = SDL_GetPerformanceCounter();
}

Window::~Window() {
    Director& director = Director::shared();
    // If another queue has been installed since, it stays.
    if (director.getRenderQueue() == &queue_) director.setRenderQueue(nullptr);
    // Controllers are closed while their subsystem still runs; it is quit at the end.
    for (auto& [instance, controller] : controllers_)
        SDL_GameControllerClose(controller);
    renderer_.reset(); // its textures belong to the SDL renderer
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

Size Window::getFrameSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return {float(w), float(h)};
}

float Window::getDpi() const {
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // The first value SDL gives is the diagonal density; the horizontal and vertical ones are not
    // asked for.
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) return 96;
    return dpi;
}

void Window::setDesignResolution(Size design) {
    // The nominal size is kept as given, so each resize starts from it and not from the result of
    // the last one.
    design_ = design;
    onResized();
}

// Drawing maps to the renderer's pixels, input to the window's own
// coordinates (they differ on high-density displays); both keep the design
// height and the same bands beyond the shapes the layouts are drawn for.
void Window::onResized() {
    drawViewport_ = Viewport::fixedHeight(getFrameSize(), design_);
    mapper_.setViewport(Viewport::fixedHeight(getWindowSize(), design_));
    Director::shared().setViewport(drawViewport_);
}

Size Window::getWindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

void Window::setFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log("Window: cannot switch full screen: %s", SDL_GetError());
    // Recomputes at once; a size event that follows does it again, with the same result for the
    // same sizes.
    onResized();
}

bool Window::isFullscreen() const {
    // The desktop flag includes the plain full-screen bit, so either kind counts.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::run() {
    while (runFrame()) {
    }
}

bool Window::runFrame() {
    Uint64 frameStart = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (open_ && SDL_PollEvent(&event))
        handleEvent(event);
    if (!open_) return false;
    Director& director = Director::shared();
    if (!director.isAnimating()) {
        waitInBackground();
        return true;
    }
    mapper_.endFrame();
    director.mainLoop(frameSeconds());
    renderer_->drawFrame(queue_, drawViewport_);
    SDL_RenderPresent(sdlRenderer_);
    pace(frameStart);
    if (director.isQuitRequested()) open_ = false;
    return open_;
}

// In the background: no frames, but keep listening for the way back. A
// browser page calls again on its next frame; blocking there would hang it.
void Window::waitInBackground() {
#ifndef __EMSCRIPTEN__
    SDL_Event event;
    // Takes one event per wait; the next `runFrame` polls the others.
    if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) handleEvent(event);
#endif
    // Moves the clock along, so the first frame after the return does not count the time away.
    lastFrame_ = SDL_GetPerformanceCounter();
}

float Window::frameSeconds() {
    // A fixed step ignores the clock altogether, so `lastFrame_` stays as it is.
    if (fixedStep_ > 0) return fixedStep_;
    Uint64 now = SDL_GetPerformanceCounter();
    float seconds = float(double(now - lastFrame_) / double(SDL_GetPerformanceFrequency()));
    lastFrame_ = now;
    // After a stall of three seconds the game advances 0.25 s; the rest is dropped, not made up
    // later.
    return std::clamp(seconds, 0.0f, kLongestFrame);
}

// Vsync paces a 60 Hz display; without it (or on a faster display) the frame
// waits out the rest of the animation interval. A browser page paces itself.
void Window::pace([[maybe_unused]] Uint64 frameStart) {
    if (unpaced_) return;
#ifndef __EMSCRIPTEN__
    double interval = Director::shared().getAnimationInterval();
    double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
    double left = interval - spent;
    if (left > 0.002) SDL_Delay(Uint32(left * 1000));
#endif
}

void Window::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        open_ = false;
        return;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            setFullscreen(!isFullscreen());
            return;
        }
        if (keys_ && !event.key.repeat && keys_(event.key.keysym.sym)) return;
        break;
    case SDL_WINDOWEVENT:
        // A new display may have another pixel density: the drawable changes.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
            onResized();
            return;
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        openController(event.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        closeController(event.cdevice.which);
        break;
    default:
        break;
    }
    mapper_.handle(event);
}

void Window::openController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log("Window: cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts the opens of a controller, so this close only gives back the extra one and the
    // stored handle stays valid.
    if (!controllers_.emplace(instance, controller).second)
        SDL_GameControllerClose(controller); // already open
}

void Window::closeController(SDL_JoystickID instance) {
    auto found = controllers_.find(instance);
    // A controller that could not be opened has no entry here.
    if (found == controllers_.end()) return;
    SDL_GameControllerClose(found->second);
    controllers_.erase(found);
}

} // namespace engine
