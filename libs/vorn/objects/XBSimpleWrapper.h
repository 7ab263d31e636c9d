#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ptr.h"

namespace vorn {

// A small holder: a call on a target with a countdown (delayed calls), or an
// untyped data pointer (prefab definitions).
class XBSimpleWrapper : public engine::Object {
  public:
    static XBSimpleWrapper* create();

    // Held, so a delayed call never runs on a freed target.
    engine::Ptr<engine::Object> target;
    std::function<void()> callback;
    const void* data = nullptr;
    float remaining = 0;

  private:
    XBSimpleWrapper() = default;
};

} // namespace vorn
