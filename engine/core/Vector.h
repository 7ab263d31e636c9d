#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ptr.h"

namespace engine {

// A typed, ordered list holding a reference to each element: the typed
// counterpart of Array for engine objects of one class. A value type.
template <class T> class Vector {
  public:
    using iterator = typename std::vector<Ptr<T>>::const_iterator;

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    T* front() const { return items_.empty() ? nullptr : items_.front().get(); }
    T* back() const { return items_.empty() ? nullptr : items_.back().get(); }
    bool contains(const T* object) const { return indexOf(object) != npos; }
    std::size_t indexOf(const T* object) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == object) return i;
        return npos;
    }

    void pushBack(T* object) {
        if (object) items_.emplace_back(object);
    }
    void insert(std::size_t index, T* object) {
        if (object && index <= items_.size())
            items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), Ptr<T>(object));
    }
    // Removes the first occurrence; returns whether there was one.
    bool eraseObject(const T* object) {
        std::size_t index = indexOf(object);
        if (index == npos) return false;
        erase(index);
        return true;
    }
    void erase(std::size_t index) {
        if (index < items_.size()) {
            // Keep the element alive until it has left the list.
            Ptr<T> removed = std::move(items_[index]);
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    void clear() {
        std::vector<Ptr<T>> removed;
        removed.swap(items_);
    }

    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  private:
    std::vector<Ptr<T>> items_;
};

} // namespace engine
