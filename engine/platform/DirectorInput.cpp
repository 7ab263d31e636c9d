/*
 * Forwards mapped input along two paths. Touches, readings, navigation and device changes join the
 * director's queue and wait for its next frame, in the order they came; the back button and
 * life-cycle events run the installed handlers at once, inside the call.
 */
#include "engine/platform/DirectorInput.h"

#include "engine/platform/Director.h"

namespace engine {

void DirectorInput::setApplicationHooks(Handler enterBackground, Handler enterForeground) {
    enterBackground_ = std::move(enterBackground);
    enterForeground_ = std::move(enterForeground);
}

void DirectorInput::setFocusHooks(Handler loseFocus, Handler gainFocus) {
    loseFocus_ = std::move(loseFocus);
    gainFocus_ = std::move(gainFocus);
}

void DirectorInput::touch(TouchPhase phase, int id, Point location) {
    Director& director = Director::shared();
    // Each report becomes a set of one touch, so two fingers moving together reach the layers as
    // two separate calls.
    Director::TouchPoints points{{id, location}};
    switch (phase) {
    case TouchPhase::Began:
        director.queueTouchesBegan(std::move(points));
        break;
    case TouchPhase::Moved:
        director.queueTouchesMoved(std::move(points));
        break;
    case TouchPhase::Ended:
        director.queueTouchesEnded(std::move(points));
        break;
    case TouchPhase::Cancelled:
        director.queueTouchesCancelled(std::move(points));
        break;
    }
}

void DirectorInput::accelerate(double x, double y, double z) {
    // Without a clock the reading is stamped 0.
    Director::shared().queueAcceleration({x, y, z, clock_ ? clock_() : 0.0});
}

void DirectorInput::navigate(Navigation navigation) { Director::shared().queueNavigation(navigation); }

void DirectorInput::useDevice(InputDevice device) { Director::shared().queueInputDevice(device); }

// Answered from the director's current state, not queued.
bool DirectorInput::steers() const { return Director::shared().wantsSteering(); }

// Calling an empty std::function throws, so a handler that was not installed is skipped here.
void DirectorInput::call(const Handler& handler) {
    if (handler) handler();
}

void DirectorInput::back() { call(back_); }
void DirectorInput::enterBackground() { call(enterBackground_); }
void DirectorInput::enterForeground() { call(enterForeground_); }
void DirectorInput::loseFocus() { call(loseFocus_); }
void DirectorInput::gainFocus() { call(gainFocus_); }

} // namespace engine
