#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director runs: takes the window's size, anchored at
// the centre with the position placing its bottom-left corner.
class Scene : public Node {
  public:
    static Scene* create();

  protected:
    Scene();
};

} // namespace engine
