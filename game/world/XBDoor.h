#pragma once

#include "vorn/objects/XBScriptClass.h"
#include "vorn/objects/XBScriptComponent.h"

namespace vorn {

// Marks the exit house in level files ("XBDoor"). It has no behaviour of its
// own: the scenario watches the exit's contacts.
class XBDoor : public XBScriptClass<XBDoor, XBScriptComponent> {
  public:
    static XBDoor* create();

  private:
    XBDoor() = default;
};

} // namespace vorn
