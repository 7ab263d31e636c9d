#pragma once

#include <vector>

namespace engine {

class Object;

// Holds one reference for every `autorelease` since the last drain. The
// director drains it at the end of every frame; tests drain it themselves.
// The engine runs on one thread, so there is a single process-wide pool.
class AutoreleasePool {
  public:
    static AutoreleasePool& shared();

    void add(Object* object);
    // Releases every pending reference. Objects released during the drain
    // (destructors autoreleasing others) are released in the same drain.
    void drain();
    std::size_t pendingCount() const { return pending_.size(); }

  private:
    std::vector<Object*> pending_;
};

} // namespace engine
