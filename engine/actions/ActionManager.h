#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ptr.h"

namespace engine {

class Action;
class Node;

// Steps the running actions of every node, targets in the order they got
// their first action, each target's actions in the order they were run.
//
// It holds the actions, not the targets: a node leaving (dying) removes its
// actions. While an action steps, the action and its target are held, so a
// call-back may remove or release its own node. Actions added during an
// update start stepping in the next one; removals take effect at once.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. An action already running is
    // logged and ignored. A paused target's actions wait.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

  private:
    struct Slot;
    struct Element;
    Element* find(const Node* target) const;
    void stopAndDrop(Element& element, std::size_t index);
    template <class Operation> void guarded(Operation operation);
    void pruneWhenIdle();
    void prune();

    // Removal only marks; the walk that drops marked entries runs when no
    // operation is under way (a release can start another removal).
    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    bool updating_ = false;
    int busy_ = 0;
    unsigned long updateSerial_ = 0;
    std::size_t deadElements_ = 0;
    std::size_t removedSlots_ = 0;
};

} // namespace engine
