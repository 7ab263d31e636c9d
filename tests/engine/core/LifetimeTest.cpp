/*
 * Follows object lifetimes through the autorelease pool, Ptr and the containers. Tracked counts
 * its live instances, so after each drain or release a test can tell whether the object died at
 * that moment or is still held.
 */
#include <gtest/gtest.h>

#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Ptr.h"
#include "engine/core/Vector.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Counts live instances so a test can see exactly when one dies.
class Tracked : public Object {
  public:
    static int alive;
    static Tracked* create() { return makeAutoreleased<Tracked>(); }
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};
int Tracked::alive = 0;

// Autoreleases another object from its destructor, as a node releasing its
// children does.
class Chained : public Object {
  public:
    // Made with new and not autoreleased, so Chained owns this reference until its destructor
    // hands it to the pool.
    Chained() : inner_(new Tracked()) {}
    ~Chained() override { inner_->autorelease(); }
    Tracked* inner_;
};

class LifetimeTest : public EngineTest {};

TEST_F(LifetimeTest, AutoreleasedObjectDiesAtDrainUnlessHeld) {
    Tracked::create();
    // The pool and held each have a reference; the drain gives up the pool's, which leaves a count
    // of 1.
    Ptr<Tracked> held = Tracked::create();
    EXPECT_EQ(Tracked::alive, 2);
    drain();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(held->retainCount(), 1u);
    held.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(LifetimeTest, PtrSelfAssignmentAndMoveKeepTheObject) {
    Ptr<Tracked> a = Tracked::create();
    drain();
    // The count is 1 here, so releasing the old pointer before retaining the new one would destroy
    // the object.
    a = a.get();
    EXPECT_EQ(Tracked::alive, 1);
    Ptr<Tracked> b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(b->retainCount(), 1u);
    Ptr<Object> widened = b;
    EXPECT_EQ(b->retainCount(), 2u);
    b.reset();
    widened.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(LifetimeTest, ContainersHoldTheirElements) {
    Ptr<Array> array = Array::create();
    Ptr<Dictionary> dictionary = Dictionary::create();
    Vector<Tracked> vector;
    array->addObject(Tracked::create());
    dictionary->setObject(Tracked::create(), "k");
    vector.pushBack(Tracked::create());
    drain();
    EXPECT_EQ(Tracked::alive, 3);
    array->removeObjectAtIndex(0);
    dictionary->setObject(Tracked::create(), "k"); // replaces and releases the old value
    drain();
    // The array's object and the replaced value are gone; the new value under "k" and the vector's
    // element remain.
    EXPECT_EQ(Tracked::alive, 2);
    vector.clear();
    dictionary.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(LifetimeTest, ObjectsAutoreleasedDuringTheDrainGoInTheSameDrain) {
    makeAutoreleased<Chained>();
    EXPECT_EQ(Tracked::alive, 1);
    // Destroying the Chained adds its Tracked to the pool in mid-drain, and the drain has to go on
    // until that is gone too.
    drain();
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(AutoreleasePool::shared().pendingCount(), 0u);
}

} // namespace
