#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

// Calls a function once, when reached.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> func);

  protected:
    explicit CallFunc(std::function<void()> func) : func_(std::move(func)) {}
    void execute() override;

  private:
    std::function<void()> func_;
};

// Calls a function with the target node once, when reached.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> func);

  protected:
    explicit CallFuncN(std::function<void(Node*)> func) : func_(std::move(func)) {}
    void execute() override;

  private:
    std::function<void(Node*)> func_;
};

} // namespace engine
