#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

namespace engine {

// One finger on the screen, from began to ended or cancelled. The director
// keeps the same object for the whole gesture, so handlers may compare
// touches by identity. Locations are design points, origin bottom-left, y up.
class Touch : public Object {
  public:
    static Touch* create(int id, Point location);

    int getId() const { return id_; }
    Point getLocation() const { return location_; }
    Point getPreviousLocation() const { return previous_; }
    Point getStartLocation() const { return start_; }
    Point getDelta() const { return location_ - previous_; }

    // The finger moved: the current location becomes the previous one.
    void moveTo(Point location);

  private:
    Touch(int id, Point location) : id_(id), location_(location), previous_(location), start_(location) {}

    int id_;
    Point location_;
    Point previous_;
    Point start_;
};

// The touches of one phase of one frame, in the order they were reported.
// Does not hold them: the director keeps them alive while it delivers.
class TouchSet {
  public:
    using iterator = std::vector<Touch*>::const_iterator;

    TouchSet() = default;
    explicit TouchSet(std::vector<Touch*> touches) : touches_(std::move(touches)) {}

    iterator begin() const { return touches_.begin(); }
    iterator end() const { return touches_.end(); }
    std::size_t size() const { return touches_.size(); }
    bool empty() const { return touches_.empty(); }
    // Some touch of the set (the first), nullptr when empty.
    Touch* anyObject() const { return touches_.empty() ? nullptr : touches_.front(); }
    void add(Touch* touch) { touches_.push_back(touch); }

  private:
    std::vector<Touch*> touches_;
};

// Passed through to touch handlers untouched; the desktop backends have no
// platform event to give, so it is usually nullptr.
class Event {};

// One accelerometer reading in g along the device axes; timestamp in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

} // namespace engine
