#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Holds one reference to an engine Object: retains on assignment, releases
// when reset, reassigned or destroyed. Use it for every member that owns or
// holds an object; use a plain pointer for one that is not held.
template <class T> class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* object) : object_(object) { retainHeld(); }
    Ptr(const Ptr& other) : object_(other.object_) { retainHeld(); }
    Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U> Ptr(const Ptr<U>& other) : object_(other.get()) { retainHeld(); }
    ~Ptr() { releaseHeld(); }

    Ptr& operator=(const Ptr& other) { return assign(other.object_); }
    Ptr& operator=(T* object) { return assign(object); }
    Ptr& operator=(Ptr&& other) noexcept {
        if (this != &other) {
            releaseHeld();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    void reset() { assign(nullptr); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }

  private:
    Ptr& assign(T* object) {
        // Retain first: assigning an object to the pointer that holds it
        // must not free it.
        if (object) object->retain();
        releaseHeld();
        object_ = object;
        return *this;
    }
    void retainHeld() {
        if (object_) object_->retain();
    }
    void releaseHeld() {
        if (object_) std::exchange(object_, nullptr)->release();
    }

    T* object_ = nullptr;
};

} // namespace engine
