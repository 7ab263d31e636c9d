#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// An ordered list of Objects that holds a reference to each element.
// Indices out of range are logged and ignored (reads give nullptr).
class Array : public Object {
  public:
    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);
    ~Array() override;

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Object* objectAtIndex(std::size_t index) const;
    Object* lastObject() const { return items_.empty() ? nullptr : items_.back(); }
    bool containsObject(const Object* object) const;
    // Index of the first occurrence, or npos.
    std::size_t indexOfObject(const Object* object) const;

    void addObject(Object* object);
    void insertObject(Object* object, std::size_t index);
    void addObjectsFromArray(const Array* other);
    // Removes the first occurrence.
    void removeObject(Object* object);
    void removeObjectAtIndex(std::size_t index);
    void removeLastObject();
    void removeAllObjects();

    std::vector<Object*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Object*>::const_iterator end() const { return items_.end(); }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  private:
    Array() = default;
    std::vector<Object*> items_;
};

} // namespace engine
