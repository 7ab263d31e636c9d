#pragma once

#include <memory>
#include <vector>

#include <box2d/box2d.h>

namespace vorn {

class XBComponentParams;

// The geometry and fixture values of a "shape" element, in metres. "type":
// 0 polygon ("verticles", clockwise in the file, so reversed for Box2D; two
// points make one edge), 1 circle ("radius", "localPosition"), 2 box ("w",
// "h" full sizes, "localPosition", "rotation" in radians as given),
// 3 segments ("lines": a chain of edges when "solid", else edges from the
// points taken in pairs). Edges have no ghost vertices.
class XBShapeBuilder {
  public:
    using Shapes = std::vector<std::unique_ptr<b2Shape>>;

    // The shapes of the element, one fixture each; empty after a log line
    // naming who when the element describes nothing Box2D can hold.
    static Shapes build(const XBComponentParams& params, int type, const char* who);
    // "density", "friction", "restitution" and "isSensor"; Box2D's defaults
    // for those that are absent; a material value below 0 or not a number
    // is 0 (logged, naming who). The fixture's idd is the caller's.
    static b2FixtureDef fixtureDef(const XBComponentParams& params, const char* who);

    // The convex hull that b2PolygonShape::Set would build from the points,
    // counter-clockwise from the right-most point; empty when Box2D would
    // reject them (welded or collinear points, no area).
    static std::vector<b2Vec2> polygonHull(const std::vector<b2Vec2>& points);

  private:
    static float material(const XBComponentParams& params, const char* name, float absent, const char* who);
    static Shapes polygon(const XBComponentParams& params, const char* who);
    static Shapes circle(const XBComponentParams& params, const char* who);
    static Shapes box(const XBComponentParams& params, const char* who);
    static Shapes segments(const XBComponentParams& params, const char* who);
};

} // namespace vorn
