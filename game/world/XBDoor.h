#pragma once

#include "vorn/objects/XBScriptComponent.h"

namespace vorn {

// Marks the exit house in level files ("XBDoor"). It has no behaviour of its
// own: the scenario watches the exit's contacts.
class XBDoor : public XBScriptComponent {
  public:
    static XBDoor* create();

    bool inheritsFrom(const char* typeName) const override;

  private:
    XBDoor() = default;
};

} // namespace vorn
