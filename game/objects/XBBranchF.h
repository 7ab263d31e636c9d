#pragma once

#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// A branch that sways when the hero lands on it; "right" mirrors it to grow
// the other way.
class XBBranchF : public XBScriptClass<XBBranchF, XBLevelScript> {
  public:
    static XBBranchF* create();

    void onStart() override;
    bool setPropertyByName(const char* name, XBProperty* property) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;

    virtual bool getRight() const { return right; }
    virtual void setRight(bool value) { right = value; }

  private:
    XBBranchF() = default;

    bool right = false;
};

} // namespace vorn
