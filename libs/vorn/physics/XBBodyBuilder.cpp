/*
 * Translates the parameters into a Box2D body definition without creating the body.
 */
#include "vorn/physics/XBBodyBuilder.h"

#include "vorn/params/XBComponentParams.h"
#include "vorn/physics/XBPhysicsUnits.h"

namespace vorn {

std::optional<b2BodyDef> XBBodyBuilder::bodyDef(const XBComponentParams& params, float px, float py) {
    b2BodyDef def;
    def.type = params.boolean("isStatic") ? b2_staticBody : b2_dynamicBody;
    def.fixedRotation = params.boolean("fixedRotation");
    def.angle = bodyAngleFromDegrees(params.number("initalRotation", 0.0f));
    def.position = toMetres(px, py);
    // Tested after the conversions, because these are the values Box2D itself checks when the body
    // is created.
    if (!def.position.IsValid() || !b2IsValid(def.angle)) return std::nullopt;
    return def;
}

} // namespace vorn
