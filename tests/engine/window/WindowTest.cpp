/*
 * Drives a real Window one runFrame() at a time, with events pushed into SDL's queue, and checks
 * what arrives at layers, hooks and the Director. The fixture creates the window first, then runs
 * a scene with one recording layer. The Director is shared by the whole process, so it is reset
 * before and after each test. Hooks and handlers must be set before the frame that handles their
 * event.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Controls.h"
#include "engine/platform/Director.h"
#include "engine/platform/VirtualPad.h"
#include "engine/platform/Window.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class RecordingLayer : public Layer {
  public:
    // Handed back autoreleased, so callers do not delete it; the fixture adds it to the scene
    // straight away.
    static RecordingLayer* create() { return autoreleased(new RecordingLayer); }
    void touchesBegan(const TouchSet& touches, Event*) override {
        for (Touch* touch : touches)
            began.push_back(touch->getLocation());
    }
    std::vector<Point> began;
};

// The window on SDL's dummy video driver: no window opens on any display,
// but events, the renderer and the frame loop are the real ones.
class WindowTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must be set before Window::create, as SDL chooses the video driver when video starts.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        Director::shared().reset();
        WindowOptions options;
        // Twice the design in both directions, so two pixels make one point in the tests below.
        options.size = {960, 640};
        options.design = {480, 320};
        window = Window::create(options);
        ASSERT_TRUE(window);
        // Creating a window queues events of its own; dropping them leaves a test with just those
        // it pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Scene* scene = Scene::create();
        layer = RecordingLayer::create();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        // Reset while the window and its renderer still exist, so that nothing the Director lets
        // go of outlives them.
        Director::shared().reset();
        window.reset();
        EngineTest::TearDown();
    }
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void pushWindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        push(event);
    }
    static void pushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        push(event);
    }

    std::unique_ptr<Window> window;
    // A plain pointer that owns nothing: it is good for as long as the scene keeps the layer.
    RecordingLayer* layer = nullptr;
};

TEST_F(WindowTest, DesignKeepsItsHeightAndTheDirectorKnowsIt) {
    EXPECT_EQ(window->getFrameSize(), Size(960, 640));
    EXPECT_EQ(window->getDesignSize(), Size(480, 320));
    EXPECT_EQ(Director::shared().getWinSize(), Size(480, 320));
    EXPECT_EQ(Director::shared().getFrameSize(), Size(960, 640));
    // Wider window: the width follows, rounded up.
    SDL_SetWindowSize(window->sdlWindow(), 1367, 640);
    // The new size is picked up inside the frame, so the sizes are read after it.
    EXPECT_TRUE(window->runFrame());
    EXPECT_EQ(window->getDesignSize(), Size(684, 320)); // 683.5 points
    EXPECT_EQ(Director::shared().getWinSize(), Size(684, 320));
}

TEST_F(WindowTest, MouseClicksReachLayersInDesignPoints) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 100;
    event.button.y = 40;
    push(event);
    EXPECT_TRUE(window->runFrame());
    ASSERT_EQ(layer->began.size(), 1u);
    // 100 / 2 = 50 across, and 40 / 2 = 20 points below the top edge at 320.
    EXPECT_EQ(layer->began[0], Point(50, 300));
}

TEST_F(WindowTest, EscapeCallsTheBackHandler) {
    int backs = 0;
    window->setBackHandler([&] { ++backs; });
    pushKey(SDLK_ESCAPE);
    window->runFrame();
    EXPECT_EQ(backs, 1);
}

TEST_F(WindowTest, MinimisingRunsTheBackgroundHookAndFramesStopUntilForeground) {
    Director& director = Director::shared();
    // The hooks supplied here are what stops and restarts the animation, as an application would
    // do it.
    window->setApplicationHooks([&] { director.stopAnimation(); }, [&] { director.startAnimation(); });
    window->runFrame();
    unsigned long frames = director.getTotalFrames();
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->runFrame();
    // A second frame while minimised, to show that the count stays put and not just that one frame
    // was skipped.
    window->runFrame();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(director.getTotalFrames(), frames);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window->runFrame();
    EXPECT_TRUE(director.isAnimating());
    // One more, not two or none: the frame that handles the restore event also advances the
    // Director.
    EXPECT_EQ(director.getTotalFrames(), frames + 1);
}

TEST_F(WindowTest, F11SwitchesFullScreenAndTheDesignFollows) {
    ASSERT_FALSE(window->isFullscreen());
    pushKey(SDLK_F11);
    window->runFrame();
    EXPECT_TRUE(window->isFullscreen());
    Size frame = window->getFrameSize();
    EXPECT_EQ(window->getDesignSize().height, 320);
    // The full-screen size depends on the display, so the width is worked out from it. For
    // 1024x768 the scale is 768 / 320 = 2.4, and 1024 / 2.4 = 426.7 rounds up to 427.
    EXPECT_EQ(window->getDesignSize().width, std::ceil(frame.width / (frame.height / 320)));
    // Not marked as a repeat, so it counts as a new press although no release was pushed.
    pushKey(SDLK_F11);
    window->runFrame();
    EXPECT_FALSE(window->isFullscreen());
}

// A replay's frames advance the game by the step they were recorded in, not by the time they took.
TEST_F(WindowTest, FixedStepFramesAdvanceTheGameByTheirStep) {
    // The fixture's window goes first, so two windows never exist at once; the scene and layer
    // stay with the Director.
    window.reset();
    WindowOptions options;
    options.fixedStep = 0.02f;
    window = Window::create(options);
    ASSERT_TRUE(window);
    std::vector<float> steps;
    // The callback refers to the local list, so no frame may run once this test has returned.
    layer->schedule("probe", [&](float dt) { steps.push_back(dt); });
    for (int frame = 0; frame < 4; ++frame)
        window->runFrame();
    // Without this check the loop below would pass even if the callback had never run.
    ASSERT_FALSE(steps.empty());
    // Compared exactly: the step must be passed on as given, and a measured time would hardly
    // match it.
    for (float step : steps)
        EXPECT_EQ(step, 0.02f);
}

TEST_F(WindowTest, ClosingEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // The frame that finds the quit event reports the end itself; no further frame is needed.
    EXPECT_FALSE(window->runFrame());
}

TEST_F(WindowTest, LosingFocusCallsTheFocusHooksAndTheGameGoesOn) {
    std::vector<std::string> heard;
    window->setFocusHooks([&] { heard.push_back("lost"); }, [&] { heard.push_back("back"); });
    unsigned long frames = Director::shared().getTotalFrames();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window->runFrame();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->runFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"lost", "back"}));
    // Both frames count, the unfocused one included, in contrast to a minimised window whose hook
    // stops the animation.
    EXPECT_EQ(Director::shared().getTotalFrames(), frames + 2);
}

TEST_F(WindowTest, AQuitRequestEndsTheLoopAfterItsFrame) {
    EXPECT_TRUE(Director::shared().canQuit());
    // Shows that the loop goes on by itself, so the false below can come from nothing but the
    // request.
    EXPECT_TRUE(window->runFrame());
    Director::shared().requestQuit();
    EXPECT_FALSE(window->runFrame());
}

// Stands in for a menu's focus: steering starts false, so directions arrive as moves until the
// test turns it on.
class RecordingNavigation : public NavigationTarget {
  public:
    void navigate(Navigation navigation) override { moves.push_back(navigationName(navigation)); }
    bool wantsSteering() const override { return steering; }
    std::vector<std::string> moves;
    bool steering = false;
};

// A pad SDL itself reports: plugged in, opened by the window, its buttons and
// stick coming out of the window's own event loop.
TEST_F(WindowTest, AVirtualPadMovesTheFocusPressesAndSteers) {
    // The dummy driver's window never has the keyboard's focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::unique_ptr<VirtualPad> pad = VirtualPad::attach();
    ASSERT_TRUE(pad);
    RecordingNavigation navigation;
    Director& director = Director::shared();
    // The Director keeps a pointer to a local object, so it has to be cleared before the test
    // returns.
    director.setNavigationTarget(&navigation);
    int backs = 0;
    window->setBackHandler([&] { ++backs; });
    window->runFrame(); // the pad is announced and opened
    // Press and release get a frame each, so the event loop sees the button down before it is up
    // again.
    auto tap = [&](SDL_GameControllerButton button) {
        pad->setButton(button, true);
        window->runFrame();
        pad->setButton(button, false);
        window->runFrame();
    };
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    tap(SDL_CONTROLLER_BUTTON_A);
    tap(SDL_CONTROLLER_BUTTON_B);
    // SDL's Y axis is negative upwards, so this is a full push up. The return to 0 lets a later
    // push count again.
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    window->runFrame();
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    window->runFrame();
    // B is missing from the moves because back goes to the window's handler, counted below.
    EXPECT_EQ(navigation.moves, (std::vector<std::string>{"down", "right", "press", "up"}));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(director.getInputDevice(), InputDevice::Gamepad);

    // In a level, the stick steers: in tap controls it holds the side's touch.
    navigation.steering = true;
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    window->runFrame();
    // The stick is still held in this second frame, and the touch must not begin again.
    window->runFrame();
    ASSERT_EQ(layer->began.size(), 1u);
    EXPECT_GT(layer->began[0].x, 0.65f * Director::shared().getWinSize().width);
    EXPECT_EQ(navigation.moves.size(), 4u); // no focus move while steering
    // Centring the stick and running a frame lets go of the held touch while the target is still
    // set.
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    window->runFrame();
    director.setNavigationTarget(nullptr);
}

} // namespace
