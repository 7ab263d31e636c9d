#pragma once

#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// A marker in the level that throws free blobs onward with ("vX", "vY"), or
// parks them when both are 0. It must be its object's first script.
class XBBlobWaypoint : public XBScriptClass<XBBlobWaypoint, XBLevelScript> {
  public:
    static XBBlobWaypoint* create();

    bool setPropertyByName(const char* name, XBProperty* property) override;

    virtual int getVX() const { return vX; }
    virtual void setVX(int value) { vX = value; }
    virtual int getVY() const { return vY; }
    virtual void setVY(int value) { vY = value; }

  private:
    XBBlobWaypoint() = default;

    int vX = 0;
    int vY = 0;
};

} // namespace vorn
