/*
 * Two instant actions that run a stored function, one without arguments and one with the target
 * node; an empty function is skipped.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> func) { return autoreleased(new CallFunc(std::move(func))); }

void CallFunc::execute() {
    if (func_) func_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> func) {
    return autoreleased(new CallFuncN(std::move(func)));
}

void CallFuncN::execute() {
    if (func_) func_(getTarget());
}

} // namespace engine
