/*
 * Feeds synthetic SDL events through SDL's queue into an InputMapper and checks what comes out at
 * its InputTarget. A test queues events with the push helpers, calls frame() to drain the queue
 * and close the frame, then compares the lists RecordingTarget filled: calls for touches, tilt,
 * back and window state, moves for focus steps and back, devices for changes of input kind. The
 * outcome also depends on state outside the events, the control mode and the target's steering
 * flag, so both have to be set before the frame meant to see them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Controls.h"
#include "engine/platform/InputMapper.h"

using namespace engine;

namespace {

// One call as the target received it. Calls that carry no touch leave id at -1, and location and
// tilt keep their zeros where the call has no such value.
struct Recorded {
    // "began", "moved", "ended", "cancelled", "tilt", "back", "background", "foreground", "blur", "focus"
    std::string what;
    int id = -1;
    Point location;
    double tilt = 0;
};

class RecordingTarget : public InputTarget {
  public:
    std::vector<Recorded> calls;

    void touch(TouchPhase phase, int id, Point location) override {
        // Indexed by the numeric value of the phase, so the order of these names must stay that of
        // the TouchPhase values.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        calls.push_back({names[int(phase)], id, location, 0});
    }
    // Keeps x alone, the axis on which left and right show up in the tilt tests.
    void accelerate(double x, double, double) override { calls.push_back({"tilt", -1, {}, x}); }
    void back() override {
        calls.push_back({"back", -1, {}, 0});
        // Back is logged in both lists: calls shows it among touches and tilts, moves shows its
        // order among the focus steps.
        moves.push_back("back");
    }
    void enterBackground() override { calls.push_back({"background", -1, {}, 0}); }
    void enterForeground() override { calls.push_back({"foreground", -1, {}, 0}); }
    void loseFocus() override { calls.push_back({"blur", -1, {}, 0}); }
    void gainFocus() override { calls.push_back({"focus", -1, {}, 0}); }
    void navigate(Navigation navigation) override { moves.push_back(navigationName(navigation)); }
    void useDevice(InputDevice device) override { devices.push_back(inputDeviceName(device)); }
    bool steers() const override { return steering; }

    // Starts true, as in a level, because the tests of arrow touches and tilt need directions to
    // steer. With false a held arrow makes no touch and moves the focus instead.
    bool steering = true;
    std::vector<std::string> moves;   // "up", "press", … as navigationName gives them, and "back"
    std::vector<std::string> devices; // "keyboard", "pad", "touch", each time the kind changed
};

// Events go through SDL's own queue, as the window's loop receives them.
class InputMapperTest : public ::testing::Test {
  protected:
    // Starts the event queue without video, so no window or display is needed; the viewport given
    // in SetUp stands in for the window's size.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        // The control mode outlives the fixture, so it is put to Tap before a test and again after
        // it; otherwise a tilt test would change how a later one reads its arrows.
        setControlMode(ControlMode::Tap);
        // Empties the queue of whatever SDL or an earlier test left there, since frame() would
        // pass it to this test's mapper.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // A 960x640 window showing a 480x320 design: two pixels a point.
        mapper.setViewport(Viewport::fixedHeight({960, 640}, {480, 320}));
    }
    void TearDown() override { setControlMode(ControlMode::Tap); }

    // SDL copies the event into its queue, so a local one may go out of scope at once. A result of
    // 1 means queued; 0 would mean an event filter dropped it.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void pushKey(SDL_Keycode key, bool down, bool repeat = false) {
        // Zeroing the event leaves the modifiers empty, so a key pushed this way counts as pressed
        // alone.
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        event.key.repeat = repeat ? 1 : 0;
        push(event);
    }
    // SDL puts the source of the click in which: 0 here is an ordinary mouse, SDL_TOUCH_MOUSEID a
    // click made from a finger.
    void pushMouseButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }
    void pushMouseMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        push(event);
    }
    // Finger positions are fractions of the window from 0 to 1 with y downwards, unlike the mouse
    // helpers, which take pixels.
    void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        // The same touch device for all fingers, so the finger id alone tells them apart.
        event.tfinger.touchId = 7;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        push(event);
    }
    // SDL's stick values run from -32768 to 32767, negative for left and up. The axis keeps its
    // value until another event changes it, so a test that wants the stick released must push 0.
    void pushStick(Sint16 value, Uint8 axis = SDL_CONTROLLER_AXIS_LEFTX) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = axis;
        event.caxis.value = value;
        push(event);
    }
    void pushWindow(Uint8 windowEvent) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        push(event);
    }
    // One frame of the window's loop: every queued event, then the frame's end.
    void frame() {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            mapper.handle(event);
        // Has to follow the events and to run even when there were none: held directions are
        // checked against the steering flag here, which lets a touch begin or end in a frame with
        // an empty queue.
        mapper.endFrame();
    }

    RecordingTarget target;
    // Must stay below target, because members are built in the order they are declared and the
    // mapper is handed a reference to it.
    InputMapper mapper{target};
};

TEST_F(InputMapperTest, MouseIsOneTouchInDesignPoints) {
    pushMouseMotion(10, 10); // not pressed: no touch
    pushMouseButton(true, 100, 40);
    pushMouseMotion(200, 40);
    pushMouseButton(false, 200, 60);
    frame();
    ASSERT_EQ(target.calls.size(), 3u);
    EXPECT_EQ(target.calls[0].what, "began");
    // Pixel (100, 40) at two pixels a point is 50 across and 20 down; with y upwards from the
    // bottom of a 320-point design that is 320 - 20 = 300.
    EXPECT_EQ(target.calls[0].location, Point(50, 300));
    EXPECT_EQ(target.calls[1].what, "moved");
    EXPECT_EQ(target.calls[1].location, Point(100, 300));
    EXPECT_EQ(target.calls[2].what, "ended");
    EXPECT_EQ(target.calls[2].location, Point(100, 290));
    for (const auto& call : target.calls)
        EXPECT_EQ(call.id, InputMapper::kMouseTouchId);
}

TEST_F(InputMapperTest, MouseSynthesisedFromATouchScreenIsIgnored) {
    // SDL can report one finger both as a finger and as a mouse click. Taking both would begin two
    // touches for a single contact.
    pushMouseButton(true, 100, 40, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(InputMapperTest, FingersKeepTheirIdsAndFreedIdsAreReused) {
    pushFinger(SDL_FINGERDOWN, 501, 0.5f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 502, 0.25f, 0.0f);
    pushFinger(SDL_FINGERMOTION, 501, 0.5f, 0.25f);
    pushFinger(SDL_FINGERUP, 501, 0.5f, 0.25f);
    // Finger 501 has lifted and 502 still holds id 2, so 1 is the lowest id free. A plain counter
    // would give 3 here and fail the check below.
    pushFinger(SDL_FINGERDOWN, 503, 1.0f, 1.0f);
    pushFinger(SDL_FINGERUP, 999, 0.0f, 0.0f); // never went down: ignored
    frame();
    ASSERT_EQ(target.calls.size(), 5u);
    EXPECT_EQ(target.calls[0].id, 1);
    // Half of 480 by 320. The second finger at (0.25, 0) lies on the top edge, so it becomes (120,
    // 320).
    EXPECT_EQ(target.calls[0].location, Point(240, 160));
    EXPECT_EQ(target.calls[1].id, 2);
    EXPECT_EQ(target.calls[1].location, Point(120, 320));
    EXPECT_EQ(target.calls[2].what, "moved");
    EXPECT_EQ(target.calls[2].id, 1);
    EXPECT_EQ(target.calls[2].location, Point(240, 240));
    EXPECT_EQ(target.calls[3].what, "ended");
    EXPECT_EQ(target.calls[3].id, 1);
    EXPECT_EQ(target.calls[4].what, "began");
    EXPECT_EQ(target.calls[4].id, 1); // the lowest free id again
    EXPECT_EQ(target.calls[4].location, Point(480, 0));
}

TEST_F(InputMapperTest, ArrowsHoldTouchesInTheSideZonesInTapControls) {
    pushKey(SDLK_LEFT, true);
    pushKey(SDLK_LEFT, true, true); // key repeat: still the same touch
    frame();
    frame();
    // The right arrow goes down and up again inside one frame and must still give a began and an
    // ended: a tap shorter than a frame is not lost. The two frames before add nothing, as a held
    // touch is reported once.
    pushKey(SDLK_RIGHT, true);
    pushKey(SDLK_LEFT, false);
    pushKey(SDLK_RIGHT, false);
    frame();
    ASSERT_EQ(target.calls.size(), 4u);
    EXPECT_EQ(target.calls[0].what, "began");
    EXPECT_EQ(target.calls[0].id, InputMapper::kLeftKeyTouchId);
    // The game reads the outer 35 % of the width as a side zone.
    EXPECT_LT(target.calls[0].location.x, 0.35f * 480);
    EXPECT_EQ(target.calls[1].what, "began");
    EXPECT_EQ(target.calls[1].id, InputMapper::kRightKeyTouchId);
    // The right zone starts at 0.65 * 480 = 312 points, and the left one ends at 168.
    EXPECT_GT(target.calls[1].location.x, 0.65f * 480);
    EXPECT_EQ(target.calls[2].what, "ended");
    EXPECT_EQ(target.calls[2].id, InputMapper::kLeftKeyTouchId);
    EXPECT_EQ(target.calls[3].what, "ended");
    EXPECT_EQ(target.calls[3].id, InputMapper::kRightKeyTouchId);
    // Key touches sit at half the design's height, and ending one reports the same spot it began
    // at.
    for (const auto& call : target.calls)
        EXPECT_EQ(call.location.y, 160);
}

TEST_F(InputMapperTest, ArrowsAndStickTiltInTiltControls) {
    setControlMode(ControlMode::Tilt);
    struct Step {
        SDL_Keycode key; // 0: none
        bool down;
        Sint16 stick;
        double expectedX;
    };
    // The rows run in order on one mapper, so keys and stick carry over from row to row. Left is
    // held until the row that releases it and leans the stick to 16384. That row expects 16384 /
    // 32767, about 0.5, of the full tilt: past the dead zone the value is used as it is, not
    // stretched to start from zero.
    const Step steps[] = {
        {0, false, 0, 0.0}, // at rest: a level reading every frame
        {SDLK_RIGHT, true, 0, InputMapper::kFullTilt},
        {SDLK_RIGHT, false, 0, 0.0},
        {SDLK_LEFT, true, 0, -InputMapper::kFullTilt},
        {SDLK_LEFT, false, 16384, 16384 / 32767.0 * InputMapper::kFullTilt}, // half stick
        {0, false, -32768, -InputMapper::kFullTilt},                         // full stick left
        {0, false, 3000, 0.0},                                               // inside the dead zone
        {SDLK_RIGHT, true, 32767, InputMapper::kFullTilt}, // key and stick together: clamped
    };
    for (const auto& step : steps) {
        target.calls.clear();
        if (step.key) pushKey(step.key, step.down);
        pushStick(step.stick);
        frame();
        // One reading per frame however many events came in, so a row with both a key and a stick
        // event still gives a single call.
        ASSERT_EQ(target.calls.size(), 1u);
        EXPECT_EQ(target.calls[0].what, "tilt");
        EXPECT_NEAR(target.calls[0].tilt, step.expectedX, 1e-4);
    }
}

TEST_F(InputMapperTest, SwitchingToTiltLetsGoOfAKeyHeldTouch) {
    pushKey(SDLK_RIGHT, true);
    frame();
    // The arrow is still down when the mode changes. Its touch must end now, or the target would
    // keep a finger that nothing lifts.
    setControlMode(ControlMode::Tilt);
    frame();
    pushKey(SDLK_RIGHT, false);
    frame();
    // At least three, since the number of tilt readings is not what is tested; the loop below
    // checks that the later key release ends no touch a second time.
    ASSERT_GE(target.calls.size(), 3u);
    EXPECT_EQ(target.calls[0].what, "began");
    EXPECT_EQ(target.calls[1].what, "ended");
    EXPECT_EQ(target.calls[1].id, InputMapper::kRightKeyTouchId);
    for (std::size_t i = 2; i < target.calls.size(); ++i)
        EXPECT_EQ(target.calls[i].what, "tilt");
}

TEST_F(InputMapperTest, EscapeIsBackOncePerPress) {
    pushKey(SDLK_ESCAPE, true);
    pushKey(SDLK_ESCAPE, true, true);
    pushKey(SDLK_ESCAPE, false);
    frame();
    // The repeat and the release add nothing, so one long press cannot step back through several
    // screens.
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].what, "back");
}

// Losing the keyboard to another window is not the background: the game
// goes on (a level pauses itself); minimising is.
TEST_F(InputMapperTest, FocusAndMinimiseEachCallTheirHooksOncePerChange) {
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST); // already lost
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    // All of these events arrive in one frame, and the hooks still run for both directions:
    // changes are reported as they come, not as the net state at the frame's end, which would show
    // none.
    frame();
    std::vector<std::string> seen;
    for (const Recorded& call : target.calls)
        seen.push_back(call.what);
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "background", "foreground", "focus"}));
}

void pushPadButton(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = button;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// What each key and pad button asks for, in a menu (nothing steers) and in a
// level (the directions steer, the rest still reaches the buttons).
TEST_F(InputMapperTest, KeysAndPadButtonsMoveTheFocusUnlessTheyAreSteering) {
    struct Case {
        const char* name;
        SDL_Keycode key; // 0: the pad button below
        Uint16 modifiers;
        // SDL numbers the A button 0, so this field cannot say "no button"; a key of 0 is what
        // selects the pad.
        Uint8 padButton;
        const char* inMenus; // the move, "" for none
        const char* inLevel;
    };
    const Case cases[] = {
        {"left", SDLK_LEFT, 0, 0, "left", ""},
        {"right", SDLK_RIGHT, 0, 0, "right", ""},
        {"up", SDLK_UP, 0, 0, "up", ""},
        {"down", SDLK_DOWN, 0, 0, "down", ""},
        {"a steers only", SDLK_a, 0, 0, "", ""},
        {"tab", SDLK_TAB, 0, 0, "next", "next"},
        {"shift tab", SDLK_TAB, KMOD_LSHIFT, 0, "previous", "previous"},
        {"return", SDLK_RETURN, 0, 0, "press", "press"},
        {"space", SDLK_SPACE, 0, 0, "press", "press"},
        {"another key", SDLK_q, 0, 0, "any", "any"},
        {"a shift alone", SDLK_LSHIFT, 0, 0, "", ""},
        {"escape", SDLK_ESCAPE, 0, 0, "back", "back"},
        {"d-pad left", 0, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left", ""},
        {"d-pad up", 0, 0, SDL_CONTROLLER_BUTTON_DPAD_UP, "up", ""},
        {"d-pad down", 0, 0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down", ""},
        {"pad a", 0, 0, SDL_CONTROLLER_BUTTON_A, "press", "press"},
        {"pad b", 0, 0, SDL_CONTROLLER_BUTTON_B, "back", "back"},
        {"pad back", 0, 0, SDL_CONTROLLER_BUTTON_BACK, "back", "back"},
        {"pad start pauses a level", 0, 0, SDL_CONTROLLER_BUTTON_START, "press", "back"},
        {"pad y", 0, 0, SDL_CONTROLLER_BUTTON_Y, "any", "any"},
    };
    for (const Case& c : cases) {
        // Both passes use the same mapper, so the key or button is released each time and nothing
        // stays held for the next row.
        for (bool level : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (level ? " in a level" : " in a menu"));
            target.steering = level;
            target.moves.clear();
            if (c.key) {
                SDL_Event event{};
                event.type = SDL_KEYDOWN;
                event.key.keysym.sym = c.key;
                event.key.keysym.mod = c.modifiers;
                push(event);
                // Reuses the event, so the release carries the same key and modifiers as the
                // press.
                event.type = SDL_KEYUP;
                push(event);
            } else {
                pushPadButton(c.padButton, true);
                pushPadButton(c.padButton, false);
            }
            frame();
            std::string wanted = level ? c.inLevel : c.inMenus;
            // Compares the whole list, so a release that acted as a second press would show up as
            // an extra entry.
            EXPECT_EQ(target.moves, wanted.empty() ? std::vector<std::string>{} : std::vector<std::string>{wanted});
        }
    }
}

TEST_F(InputMapperTest, ArrowsRepeatFocusMovesButPressesActOnce) {
    target.steering = false;
    pushKey(SDLK_DOWN, true);
    // A held arrow keeps walking the focus with the key repeat, while a held Return must not press
    // a button again and again.
    pushKey(SDLK_DOWN, true, true);
    pushKey(SDLK_RETURN, true);
    pushKey(SDLK_RETURN, true, true);
    frame();
    EXPECT_EQ(target.moves, (std::vector<std::string>{"down", "down", "press"}));
}

// While the focus moves, a held direction holds no touch: it would press
// whatever button lies in that side's zone.
TEST_F(InputMapperTest, DirectionsHoldNoTouchWhileNothingSteers) {
    target.steering = false;
    pushKey(SDLK_RIGHT, true);
    frame();
    EXPECT_TRUE(target.calls.empty());
    // No event is pushed after this change: the mapper must remember the arrow as held and begin
    // its touch from the flag alone.
    target.steering = true; // the window closed with the arrow still down
    frame();
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].what, "began");
    target.steering = false; // a window opened
    frame();
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[1].what, "ended");
}

TEST_F(InputMapperTest, TheLettersTheDpadAndTheStickSteerToo) {
    struct Case {
        const char* name;
        // Takes true to press and false to let go, which lets keys, pad buttons and a stick lean
        // share one loop.
        std::function<void(bool down)> hold;
        int touchId;
    };
    const Case cases[] = {
        {"a", [this](bool down) { pushKey(SDLK_a, down); }, InputMapper::kLeftKeyTouchId},
        {"d", [this](bool down) { pushKey(SDLK_d, down); }, InputMapper::kRightKeyTouchId},
        {"d-pad right", [](bool down) { pushPadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, down); },
         InputMapper::kRightKeyTouchId},
        {"stick left", [this](bool down) { pushStick(down ? -30000 : 0); }, InputMapper::kLeftKeyTouchId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.calls.clear();
        c.hold(true);
        frame();
        // The release also readies the next row: two of the rows use the left touch, and a
        // direction still held would begin nothing new.
        c.hold(false);
        frame();
        ASSERT_EQ(target.calls.size(), 2u);
        EXPECT_EQ(target.calls[0].what, "began");
        EXPECT_EQ(target.calls[0].id, c.touchId);
        EXPECT_EQ(target.calls[1].what, "ended");
    }
}

// The stick moves the focus once a push, and again only after it came back.
TEST_F(InputMapperTest, TheStickMovesTheFocusOnceAPush) {
    target.steering = false;
    const std::pair<Sint16, Uint8> leans[] = {
        {20000, SDL_CONTROLLER_AXIS_LEFTX},  {32767, SDL_CONTROLLER_AXIS_LEFTX}, // one push right
        {14000, SDL_CONTROLLER_AXIS_LEFTX},  {30000, SDL_CONTROLLER_AXIS_LEFTX}, // not back far enough
        {0, SDL_CONTROLLER_AXIS_LEFTX},      {-30000, SDL_CONTROLLER_AXIS_LEFTX}, // back, then left
        {-32768, SDL_CONTROLLER_AXIS_LEFTY}, {0, SDL_CONTROLLER_AXIS_LEFTY},     // up
        {32767, SDL_CONTROLLER_AXIS_LEFTY},                                     // down
    };
    // Everything goes into a single frame, so the mapper has to judge each event rather than the
    // last position. After 20000 has moved the focus, dropping to 14000 is not enough to allow
    // another move, while 0 is. X stays at -30000 during the Y rows, so a lean on one axis must
    // not block the other.
    for (const auto& [value, axis] : leans)
        pushStick(value, axis);
    frame();
    EXPECT_EQ(target.moves, (std::vector<std::string>{"right", "left", "up", "down"}));
}

TEST_F(InputMapperTest, TheInputKindIsToldWhenThePlayerSwitches) {
    pushKey(SDLK_RIGHT, true);
    pushKey(SDLK_RIGHT, false);
    pushKey(SDLK_LEFT, true); // still the keyboard
    pushPadButton(SDL_CONTROLLER_BUTTON_A, true);
    pushStick(2000); // inside the dead zone: no use of the pad
    pushMouseButton(true, 10, 10);
    pushStick(20000);
    pushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    frame();
    // The first use counts as a change, and the three key events after one another give one
    // "keyboard". The mouse is reported as "touch", the same kind as a finger.
    EXPECT_EQ(target.devices, (std::vector<std::string>{"keyboard", "pad", "touch", "pad", "touch"}));
}

} // namespace
