/*
 * Keeps raw Object pointers and counts references by hand: an object is retained before it enters
 * the list and released only after it has left it. Releasing may run a destructor that reads or
 * changes this array, so the list must already be consistent by then. Null is turned away on
 * entry.
 */
#include "engine/core/Array.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Array* Array::create() { return autoreleased(new Array()); }

Array* Array::createWithCapacity(std::size_t capacity) {
    Array* array = create();
    array->items_.reserve(capacity);
    return array;
}

Array::~Array() { removeAllObjects(); }

Object* Array::objectAtIndex(std::size_t index) const {
    if (index >= items_.size()) {
        log("Array: index %zu out of range (count %zu)", index, items_.size());
        return nullptr;
    }
    return items_[index];
}

bool Array::containsObject(const Object* object) const { return indexOfObject(object) != npos; }

// Compares addresses, not contents.
std::size_t Array::indexOfObject(const Object* object) const {
    auto found = std::find(items_.begin(), items_.end(), object);
    return found == items_.end() ? npos : static_cast<std::size_t>(found - items_.begin());
}

void Array::addObject(Object* object) {
    if (!object) return;
    // One reference per entry: an object added twice is retained twice.
    object->retain();
    items_.push_back(object);
}

void Array::insertObject(Object* object, std::size_t index) {
    if (!object) return;
    // An index equal to the count is allowed and appends: with 3 elements, 3 works and 4 is
    // logged.
    if (index > items_.size()) {
        log("Array: insert index %zu out of range (count %zu)", index, items_.size());
        return;
    }
    object->retain();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), object);
}

void Array::addObjectsFromArray(const Array* other) {
    // Adding an array to itself would grow the vector while the loop walks it, which invalidates
    // the iterators.
    if (!other || other == this) return;
    for (Object* object : *other)
        addObject(object);
}

void Array::removeObject(Object* object) {
    std::size_t index = indexOfObject(object);
    if (index != npos) removeObjectAtIndex(index);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= items_.size()) {
        log("Array: remove index %zu out of range (count %zu)", index, items_.size());
        return;
    }
    Object* object = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    object->release();
}

void Array::removeLastObject() {
    // Without the check, size() - 1 would wrap round to a huge index on an empty list.
    if (!items_.empty()) removeObjectAtIndex(items_.size() - 1);
}

void Array::removeAllObjects() {
    // Release after the list is empty: a destructor may look at this array.
    std::vector<Object*> released;
    released.swap(items_);
    // Objects that a destructor adds meanwhile go into items_ and stay; only the old list is
    // walked.
    for (Object* object : released)
        object->release();
}

} // namespace engine
