/*
 * Ends object lifetimes, either at once through the last release or later through the pool's
 * drain.
 */
#include "engine/core/Object.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

namespace engine {

void Object::releaseLast() {
    if (references_ == 0) {
        log("Object: release of an object with no references");
        return;
    }
    // Cleared before the delete, so a release made by the destructor is logged and does not delete
    // again.
    references_ = 0;
    delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Object* object) { pending_.push_back(object); }

void AutoreleasePool::drain() {
    while (!pending_.empty()) {
        // Destructors may add to pending_, which would invalidate a loop over it.
        std::vector<Object*> batch;
        batch.swap(pending_);
        for (Object* object : batch) {
            object->release();
        }
    }
}

} // namespace engine
