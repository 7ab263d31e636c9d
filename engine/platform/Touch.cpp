/*
 * Makes autoreleased touches and shifts the old location aside on each move.
 */
#include "engine/platform/Touch.h"

namespace engine {

Touch* Touch::create(int id, Point location) { return autoreleased(new Touch(id, location)); }

void Touch::moveTo(Point location) {
    previous_ = location_;
    location_ = location;
}

} // namespace engine
