/*
 * Keeps one element per target with a list of action slots, and walks both by index on every
 * update. Removal empties a slot and, with the last live action, detaches the element from its
 * target; the entries themselves stay until a prune. The busy_ counter covers updates, starts and
 * removals, which can nest through call-backs, and pruning waits until it is back at zero, so
 * indices and element pointers stay valid meanwhile.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionManager::Slot {
    Ptr<Action> action;    // null once removed
    unsigned long addedIn; // the update it was added during, 0 outside one
};

struct ActionManager::Element {
    Node* target; // null once every action is gone (or the target is)
    std::vector<Slot> slots;
    std::size_t live = 0;
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto found = byTarget_.find(target);
    return found == byTarget_.end() ? nullptr : found->second;
}

// Calls may nest: only the outermost one brings busy_ back to 0 and can prune, so an operation's
// element pointer outlives whatever its call-backs remove.
template <class Operation> void ActionManager::guarded(Operation operation) {
    ++busy_;
    operation();
    --busy_;
    pruneWhenIdle();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    if (action->getTarget()) {
        log("ActionManager: the action is already running");
        return;
    }
    Element* element = find(target);
    if (!element) {
        // A target whose last action went has no map entry any more, so it gets a new element at
        // the end and loses its old place in the order.
        elements_.push_back(std::make_unique<Element>());
        element = elements_.back().get();
        element->target = target;
        byTarget_[target] = element;
    }
    // The flag belongs to the target, so the latest add also pauses or resumes the actions it
    // already has.
    element->paused = paused;
    // An action added during update 7 is marked 7, skipped by that walk and first stepped in
    // update 8. Outside an update the mark is 0, which does not match the running serial, as that
    // is raised before the walk.
    element->slots.push_back({action, updating_ ? updateSerial_ : 0});
    ++element->live;
    // The slot is filled and counted before the start, so a removal made from within
    // startWithTarget finds the action.
    guarded([&] { action->startWithTarget(target); });
}

// Needs a filled slot and a raised busy_. The action is moved out and the counts are settled
// before stop runs, so calls coming back from stop or from the release see it as already gone.
void ActionManager::stopAndDrop(Element& element, std::size_t index) {
    Ptr<Action> action = std::move(element.slots[index].action);
    ++removedSlots_;
    if (--element.live == 0) {
        byTarget_.erase(element.target);
        element.target = nullptr;
        ++deadElements_;
    }
    action->stop();
    // Releasing the action may free a node it holds, which removes that
    // node's actions in turn: only slots are marked here, never erased.
}

void ActionManager::removeAction(Action* action) {
    Element* element = action ? find(action->getTarget()) : nullptr;
    if (!element) return;
    guarded([&] {
        for (std::size_t i = 0; i < element->slots.size(); ++i) {
            if (element->slots[i].action == action) {
                stopAndDrop(*element, i);
                return;
            }
        }
    });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    guarded([&] {
        for (std::size_t i = 0; i < element->slots.size(); ++i) {
            Action* action = element->slots[i].action;
            if (action && action->getTag() == tag) {
                stopAndDrop(*element, i);
                return;
            }
        }
    });
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    guarded([&] {
        // The target turns null with the last live action, which ends the walk early.
        for (std::size_t i = 0; i < element->slots.size() && element->target; ++i) {
            if (element->slots[i].action) stopAndDrop(*element, i);
        }
    });
}

void ActionManager::removeAllActions() {
    guarded([&] {
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            // The nested call cannot prune, because the outer guard is still counted; otherwise
            // elements_ would be replaced under this loop.
            if (Node* target = elements_[i]->target) removeAllActionsFromTarget(target);
        }
    });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* element = find(target)) {
        for (const Slot& slot : element->slots) {
            if (slot.action && slot.action->getTag() == tag) return slot.action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    ++busy_;
    ++updateSerial_;
    // By index: call-backs may add targets and actions while we walk.
    for (std::size_t e = 0; e < elements_.size(); ++e) {
        Element* element = elements_[e].get();
        if (!element->target || element->paused) continue;
        // Held for the whole slot walk, so a call-back that releases the node does not destroy it
        // between two of its actions.
        Ptr<Node> keepTarget(element->target);
        for (std::size_t i = 0; i < element->slots.size(); ++i) {
            // Checked before each slot, as an earlier action's step may have paused the target or
            // removed everything.
            if (!element->target || element->paused) break;
            if (!element->slots[i].action || element->slots[i].addedIn == updateSerial_) continue;
            Ptr<Action> action = element->slots[i].action;
            action->step(dt);
            // The step may have removed it (or every action of the node).
            if (element->target && element->slots[i].action == action && action->isDone()) {
                stopAndDrop(*element, i);
            }
        }
    }
    --busy_;
    updating_ = false;
    if (removedSlots_ > 0) prune();
}

void ActionManager::pruneWhenIdle() {
    // Amortised: a walk over everything once enough is dead.
    if (busy_ == 0 && removedSlots_ > 32 && removedSlots_ * 2 > elements_.size()) prune();
}

// Drops removed slots and emptied elements, keeping the order of the rest.
void ActionManager::prune() {
    if (busy_ > 0) return;
    std::vector<std::unique_ptr<Element>> kept;
    kept.reserve(elements_.size() - deadElements_);
    for (auto& element : elements_) {
        if (!element->target) continue;
        if (element->live < element->slots.size()) {
            std::erase_if(element->slots, [](const Slot& slot) { return !slot.action; });
        }
        kept.push_back(std::move(element));
    }
    elements_ = std::move(kept);
    deadElements_ = 0;
    removedSlots_ = 0;
}

} // namespace engine
