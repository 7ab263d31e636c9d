#pragma once

namespace engine {
class Node;
}

namespace vorn {
class XBGameWorld;
}

namespace app {

// What the director runs now, as the desktop keys, the run report and the
// programs that start levels look at it.

// The running scene's layer (its first child, which names the scene); none
// between scenes.
engine::Node* runningLayer();
// The running level's world: the one the game scene's layer holds. None
// outside a level or before its scene entered.
vorn::XBGameWorld* runningWorld();

} // namespace app
