#pragma once

#include <functional>

#include "engine/platform/InputMapper.h"

namespace engine {

// The input a mapper makes, handed to the director: touches, readings, focus
// moves and the input kind are queued for its next frame (the time of a
// reading comes from `clock`); the back button and the life cycle go to the
// handlers the program installs (none: nothing happens).
class DirectorInput : public InputTarget {
  public:
    using Handler = std::function<void()>;

    explicit DirectorInput(std::function<double()> clock) : clock_(std::move(clock)) {}

    void setBackHandler(Handler handler) { back_ = std::move(handler); }
    void setApplicationHooks(Handler enterBackground, Handler enterForeground);
    void setFocusHooks(Handler loseFocus, Handler gainFocus);

    void touch(TouchPhase phase, int id, Point location) override;
    void accelerate(double x, double y, double z) override;
    void back() override;
    void navigate(Navigation navigation) override;
    void useDevice(InputDevice device) override;
    bool steers() const override;
    void enterBackground() override;
    void enterForeground() override;
    void loseFocus() override;
    void gainFocus() override;

  private:
    static void call(const Handler& handler);

    std::function<double()> clock_;
    Handler back_, enterBackground_, enterForeground_, loseFocus_, gainFocus_;
};

} // namespace engine
