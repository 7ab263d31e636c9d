#include "vorn/physics/XBShapeBuilder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "vorn/params/XBComponentParams.h"
#include "vorn/physics/XBPhysicsUnits.h"

namespace vorn {

namespace {

enum ShapeType { Polygon = 0, Circle = 1, Box = 2, Segments = 3 };

void reject(const char* who, const char* reason) {
    engine::log("XBGameObject:: shape of %s: %s", who, reason);
}

std::vector<b2Vec2> inMetres(std::vector<b2Vec2> points) {
    for (b2Vec2& point : points)
        point = toMetres(point.x, point.y);
    return points;
}

std::unique_ptr<b2Shape> edge(const b2Vec2& from, const b2Vec2& to) {
    auto shape = std::make_unique<b2EdgeShape>();
    shape->SetTwoSided(from, to);
    return shape;
}

// Box2D merges points closer than this before it builds the hull.
constexpr float kWeldDistanceSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
// Box2D asserts that the hull's area exceeds b2_epsilon; a margin keeps our
// rounding from disagreeing with its own.
constexpr float kMinimumArea = 4.0f * b2_epsilon;

std::vector<b2Vec2> weld(const std::vector<b2Vec2>& points) {
    std::vector<b2Vec2> unique;
    for (const b2Vec2& point : points) {
        bool near = std::any_of(unique.begin(), unique.end(), [&point](const b2Vec2& kept) {
            return b2DistanceSquared(point, kept) < kWeldDistanceSquared;
        });
        if (!near) unique.push_back(point);
    }
    return unique;
}

// Gift wrapping as Box2D does it, so the vertex order is the one it keeps.
std::vector<b2Vec2> giftWrap(const std::vector<b2Vec2>& ps) {
    std::size_t first = 0;
    for (std::size_t i = 1; i < ps.size(); ++i)
        if (ps[i].x > ps[first].x || (ps[i].x == ps[first].x && ps[i].y < ps[first].y)) first = i;
    std::vector<b2Vec2> hull;
    std::size_t current = first;
    while (hull.size() <= ps.size()) {
        hull.push_back(ps[current]);
        std::size_t next = 0;
        for (std::size_t j = 1; j < ps.size(); ++j) {
            if (next == current) {
                next = j;
                continue;
            }
            b2Vec2 r = ps[next] - ps[current];
            b2Vec2 v = ps[j] - ps[current];
            float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) next = j;
        }
        current = next;
        if (current == first) break;
    }
    return hull;
}

float fanArea(const std::vector<b2Vec2>& hull) {
    float area = 0;
    for (std::size_t i = 1; i + 1 < hull.size(); ++i)
        area += 0.5f * b2Cross(hull[i] - hull[0], hull[i + 1] - hull[0]);
    return area;
}

} // namespace

std::vector<b2Vec2> XBShapeBuilder::polygonHull(const std::vector<b2Vec2>& points) {
    std::vector<b2Vec2> unique = weld(points);
    if (unique.size() < 3) return {};
    std::vector<b2Vec2> hull = giftWrap(unique);
    if (hull.size() < 3 || fanArea(hull) <= kMinimumArea) return {};
    return hull;
}

XBShapeBuilder::Shapes XBShapeBuilder::build(const XBComponentParams& params, int type, const char* who) {
    switch (type) {
    case Polygon:
        return polygon(params, who);
    case Circle:
        return circle(params, who);
    case Box:
        return box(params, who);
    case Segments:
        return segments(params, who);
    default:
        return {};
    }
}

XBShapeBuilder::Shapes XBShapeBuilder::polygon(const XBComponentParams& params, const char* who) {
    std::vector<b2Vec2> points = inMetres(params.points("verticles"));
    Shapes shapes;
    if (points.size() > b2_maxPolygonVertices) {
        reject(who, "a polygon has at most 8 points");
    } else if (points.size() < 2) {
        reject(who, "a polygon needs at least 2 points");
    } else if (points.size() == 2) {
        shapes.push_back(edge(points[0], points[1]));
    } else {
        // The file lists the points clockwise; Box2D wants them the other way.
        std::reverse(points.begin(), points.end());
        if (polygonHull(points).empty()) {
            reject(who, "the points make no convex polygon");
            return shapes;
        }
        auto shape = std::make_unique<b2PolygonShape>();
        shape->Set(points.data(), static_cast<int32>(points.size()));
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

XBShapeBuilder::Shapes XBShapeBuilder::circle(const XBComponentParams& params, const char* who) {
    Shapes shapes;
    float radius = toMetres(static_cast<float>(params.integer("radius", 0)));
    if (radius <= 0) {
        reject(who, "a circle needs a radius above 0");
        return shapes;
    }
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_radius = radius;
    b2Vec2 centre = params.point("localPosition", b2Vec2(0, 0));
    shape->m_p = toMetres(centre.x, centre.y);
    shapes.push_back(std::move(shape));
    return shapes;
}

XBShapeBuilder::Shapes XBShapeBuilder::box(const XBComponentParams& params, const char* who) {
    Shapes shapes;
    // Full sizes in pixels: half of them, in metres.
    float halfWidth = static_cast<float>(params.integer("w", 0)) / (2 * kPixelsPerMetre);
    float halfHeight = static_cast<float>(params.integer("h", 0)) / (2 * kPixelsPerMetre);
    if (halfWidth <= 0 || halfHeight <= 0) {
        reject(who, "a box needs a width and a height above 0");
        return shapes;
    }
    b2Vec2 centre = params.point("localPosition", b2Vec2(0, 0));
    auto shape = std::make_unique<b2PolygonShape>();
    shape->SetAsBox(halfWidth, halfHeight, toMetres(centre.x, centre.y),
                    static_cast<float>(params.integer("rotation", 0)));
    shapes.push_back(std::move(shape));
    return shapes;
}

XBShapeBuilder::Shapes XBShapeBuilder::segments(const XBComponentParams& params, const char* who) {
    std::vector<b2Vec2> points = inMetres(params.points("lines"));
    Shapes shapes;
    if (points.size() < 2) {
        reject(who, "segments need at least 2 points");
        return shapes;
    }
    if (params.boolean("solid")) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            shapes.push_back(edge(points[i], points[i + 1]));
    } else {
        // An odd last point has no partner and is left out.
        for (std::size_t i = 0; i + 1 < points.size(); i += 2)
            shapes.push_back(edge(points[i], points[i + 1]));
    }
    return shapes;
}

// A material value of another type reads -1, which Box2D cannot use: a mix
// of density signs can break its mass computation, a negative friction
// makes the square root of the mixed friction, so every body that touches
// the fixture gets a position that is not a number, and a negative
// restitution lets bodies sink into each other.
float XBShapeBuilder::material(const XBComponentParams& params, const char* name, float absent,
                               const char* who) {
    float value = params.number(name, absent);
    if (value >= 0 && b2IsValid(value)) return value;
    engine::log("XBGameObject:: shape of %s: a %s below 0, infinite or not a number reads as 0", who, name);
    return 0;
}

b2FixtureDef XBShapeBuilder::fixtureDef(const XBComponentParams& params, const char* who) {
    b2FixtureDef def;
    def.density = material(params, "density", def.density, who);
    def.friction = material(params, "friction", def.friction, who);
    def.restitution = material(params, "restitution", def.restitution, who);
    def.isSensor = params.boolean("isSensor");
    return def;
}

} // namespace vorn
