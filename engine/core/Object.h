#pragma once

namespace engine {

// Base of every reference-counted engine value.
//
// An object starts with one reference owned by its creator. `release` drops a
// reference and deletes the object when none is left. `autorelease` hands the
// creator's reference to the autorelease pool, which releases it when it
// drains at the end of the frame: a `create...` function returns such an
// object, and whoever wants it to live longer retains it (usually via Ptr<T>).
class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Inline: the frame loop holds every object, script and display it
    // steps, so these run hundreds of times a frame.
    void retain() { ++references_; }
    void release() {
        if (references_ > 1) {
            --references_;
        } else {
            releaseLast();
        }
    }
    Object* autorelease();

    unsigned int retainCount() const { return references_; }

  protected:
    Object() = default;
    virtual ~Object() = default;

  private:
    // The last reference goes (the object with it), or one that was never
    // there (logged).
    void releaseLast();

    unsigned int references_ = 1;
};

// Creates a T with `new`, puts it in the autorelease pool and returns it:
// the body of most `create` functions.
template <class T, class... Args> T* makeAutoreleased(Args&&... args) {
    T* object = new T(static_cast<Args&&>(args)...);
    object->autorelease();
    return object;
}

// Puts a freshly made object in the autorelease pool and returns it typed:
// the body of `create` functions of classes whose constructors are not public.
template <class T> T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

} // namespace engine
