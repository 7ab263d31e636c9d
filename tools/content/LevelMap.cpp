/*
 * Reads a scene's XML back into a list of placed pieces and draws them as a small schematic map
 * with a title, a grid and a legend. Reading walks the objects recursively, gathers scripts,
 * shapes and bounds, and gives each piece a row of the kinds' table. That row number then steers
 * everything else: counting, names, colours, symbols and paint order. Drawing lays out the legend
 * first, since it decides the picture's height, then renders the shapes through SVG and puts the
 * text on the finished canvas. The bounds have to be read before anything is drawn, as every
 * position is measured from their left top corner.
 */
#include "LevelMap.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Label.h"
#include "Svg.h"

namespace content {

namespace {

// A quarter pixel a unit makes 1000 units 250 pixels long.
constexpr float kScale = 0.25f; // pixels a scene unit
// All in pixels. The title height is also the y at which the map's top edge lies.
constexpr int kMargin = 12, kTitleHeight = 28, kLegendGap = 10, kLegendRow = 20, kSwatch = 14;
constexpr int kSmallestWidth = 480;
constexpr float kGridStep = 500, kLabelStep = 1000;
// A waypoint's throw drawn as far as the blob would fly in this many seconds.
constexpr float kThrowSeconds = 10;
// At the present scale a key's radius is 18 * 0.25 = 4.5 pixels, so this minimum applies and keys
// are drawn with 5.
constexpr float kSmallestKeyPixels = 5;
// The sizes of the pieces drawn as symbols, in scene units.
constexpr float kKeyRadius = 18, kHeroRadius = 28;
constexpr float kHouseHalfWidth = 70, kHouseWall = 90, kHouseRoof = 150;
constexpr Rgba kTextColour{38, 50, 56, 255};
// Indexed by a cage's colour number, 0 to 4.
const char* const kBlobColours[] = {"#ff6f91", "#6fd1ff", "#b388ff", "#7ee081", "#ffd166"};

// How a kind of piece is drawn.
enum class Mark { Block, Spike, Crystal, Cage, Key, Waypoint, House, Hero, Unplaced };

// One row of the table below. A piece stores the row's index, so reordering rows changes both the
// paint order and the legend.
struct Kind {
    const char* source; // the script or, failing that, the tag or the display that tells the kind
    const char* singular;
    const char* plural;
    const char* colour;
    Mark mark;
    bool faded = false;      // pale with a dashed edge: it hides, or it breaks
    bool everyLevel = false; // one in every level
};

// In drawing order, which is the legend's; the last row takes any other
// object with a body.
const Kind kKinds[] = {
    {"ground", "ground block", "ground blocks", "#9c7a54", Mark::Block},
    {"platform", "platform", "platforms", "#c8955a", Mark::Block},
    {"GBrokenBridge", "bridge", "bridges", "#a1887f", Mark::Block, true},
    {"GBranchF", "branch", "branches", "#5d4037", Mark::Block},
    {"GFlipPlatform", "flip platform", "flip platforms", "#7e57c2", Mark::Block},
    {"GBounceMushroom", "mushroom", "mushrooms", "#ff6f00", Mark::Block},
    {"GHidingSpike", "spike", "spikes", "#c62828", Mark::Spike},
    {"XBHidingSpike", "hiding spike", "hiding spikes", "#e53935", Mark::Spike, true},
    {"blue crystal", "crystal", "crystals", "#0288d1", Mark::Crystal},
    {"GFrog", "frog", "frogs", "#43a047", Mark::Block},
    {"GAnt", "ant", "ants", "#212121", Mark::Block},
    {"GLizard", "lizard", "lizards", "#827717", Mark::Block},
    {"GCatchingFlower", "flower", "flowers", "#ad1457", Mark::Block},
    {"GCagedBlob", "caged blob", "caged blobs", "#37474f", Mark::Cage},
    {"GKey", "key", "keys", "#fbc02d", Mark::Key},
    {"XBBlobWaypoint", "waypoint", "waypoints", "#00897b", Mark::Waypoint},
    {"XBInGameTip", "tip", "tips", "#78909c", Mark::Unplaced},
    {"XBShowTip", "window tip", "window tips", "#90a4ae", Mark::Unplaced},
    {"GEndHouse", "exit house", "exit houses", "#3949ab", Mark::House, false, true},
    {"GWumpo", "hero start", "hero starts", "#ffffff", Mark::Hero, false, true},
    {"", "other piece", "other pieces", "#9e9e9e", Mark::Block},
};
constexpr std::size_t kKindCount = sizeof kKinds / sizeof kKinds[0];
// The fallback has to stay the last row: searches stop before it, so its empty source is never
// compared. Otherwise a script without a name would match it and hide a tag that tells the kind.
constexpr std::size_t kOther = kKindCount - 1;

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

// The text of the parameter `name` among the <p> children of `holder`.
const char* param(const tinyxml2::XMLElement* holder, const char* name) {
    // Null means there is no such parameter, or no holder; a parameter without text gives "".
    // Callers rely on the difference to tell absent from empty.
    for (auto* p = holder ? holder->FirstChildElement("p") : nullptr; p; p = p->NextSiblingElement("p"))
        if (const char* attribute = p->Attribute("name"); attribute && std::strcmp(attribute, name) == 0)
            return p->GetText() ? p->GetText() : "";
    return nullptr;
}
// Gives 0 for a missing parameter as well as for text that does not start with a number.
float numberParam(const tinyxml2::XMLElement* holder, const char* name) {
    const char* text = param(holder, name);
    return text ? std::strtof(text, nullptr) : 0;
}
// Expects "x,y". A missing parameter leaves both values untouched, so the caller's defaults stand.
bool pointParam(const tinyxml2::XMLElement* holder, const char* name, float& x, float& y) {
    const char* text = param(holder, name);
    return text && std::sscanf(text, "%f,%f", &x, &y) == 2;
}

// The row of the kinds' table: a script names it first, then the tag, then
// the display.
std::size_t kindOf(const std::vector<std::string>& scripts, const std::string& tag,
                   const std::string& asset) {
    // Scripts are tried in the object's order and unknown ones are passed over, so the first
    // script with a row of its own decides, whatever the tag says.
    for (const std::string& script : scripts)
        for (std::size_t kind = 0; kind < kOther; ++kind)
            if (script == kKinds[kind].source) return kind;
    for (const std::string& name : {tag, asset})
        for (std::size_t kind = 0; kind < kOther; ++kind)
            if (name == kKinds[kind].source) return kind;
    return kOther;
}

std::string countText(std::size_t kind, std::size_t count) {
    return std::to_string(count) + " " + (count == 1 ? kKinds[kind].singular : kKinds[kind].plural);
}

// The result starts with a space, so it can be appended straight after an element's last
// attribute. The shape helpers below take it as `look` and expect that space.
std::string style(const char* fill, float fillOpacity, const char* stroke, bool dashed,
                  float strokeWidth = 1) {
    std::string text = " fill=\"" + std::string(fill) + "\" fill-opacity=\"" + number(fillOpacity) +
                       "\" stroke=\"" + stroke + "\" stroke-width=\"" + number(strokeWidth) + "\"";
    return dashed ? text + " stroke-dasharray=\"3 2\"" : text;
}

// Corners are in picture pixels, already mapped from scene units, as are the coordinates of the
// helpers that follow.
std::string polygon(const std::vector<std::pair<float, float>>& corners, const std::string& look) {
    std::string points;
    for (auto [x, y] : corners)
        points += (points.empty() ? "" : " ") + number(x) + "," + number(y);
    return "<polygon points=\"" + points + "\"" + look + "/>\n";
}
std::string rect(float x, float y, float w, float h, const std::string& look) {
    return "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) + "\" height=\"" +
           number(h) + "\"" + look + "/>\n";
}
std::string circle(float x, float y, float radius, const std::string& look) {
    return "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"" + number(radius) + "\"" + look +
           "/>\n";
}
std::string line(float x1, float y1, float x2, float y2, const std::string& look) {
    return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" +
           number(y2) + "\"" + look + "/>\n";
}

} // namespace

std::optional<LevelMap> LevelMap::read(const std::string& scene, std::string& error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(scene.data(), scene.size()) != tinyxml2::XML_SUCCESS) {
        error = document.ErrorStr();
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* objects = root ? root->FirstChildElement("objects") : nullptr;
    LevelMap map;
    for (auto* object = objects ? objects->FirstChildElement("object") : nullptr; object;
         object = object->NextSiblingElement("object"))
        map.readObject(object, std::nullopt);
    // Bounds that enclose no area count as missing. They are only known after the whole object
    // tree has been read, as the scenario script may sit on any object.
    if (map.right <= map.left || map.top <= map.bottom) {
        error = "the scene has no scenario with bounds";
        return std::nullopt;
    }
    return map;
}

// Adds the object and then its subobjects, each child receiving this object's position as its
// holder. A child's own position is taken as it stands, not added to the holder's. An object
// without components is skipped together with its children.
void LevelMap::readObject(const tinyxml2::XMLElement* object,
                          const std::optional<std::pair<float, float>>& holder) {
    const tinyxml2::XMLElement* components = object->FirstChildElement("components");
    if (!components) return;
    const tinyxml2::XMLElement* params = components->FirstChildElement("params");
    Piece piece;
    piece.x = numberParam(params, "px");
    piece.y = numberParam(params, "py");
    piece.holder = holder;
    std::vector<std::string> scripts;
    for (auto* script = components->FirstChildElement("script"); script;
         script = script->NextSiblingElement("script")) {
        scripts.push_back(script->Attribute("name") ? script->Attribute("name") : "");
        // This runs before the kind is known, so it picks values by parameter name and fills the
        // piece whatever it turns out to be.
        readScript(script, piece);
    }
    for (auto* shape = components->FirstChildElement("shape"); shape;
         shape = shape->NextSiblingElement("shape")) {
        Shape read;
        read.circle = shape->IntAttribute("type") == 1;
        read.sensor = numberParam(shape, "isSensor") != 0;
        // The local position is an offset from the object; adding the object's position gives the
        // shape's centre in scene units. An object at x 300 with a shape at -20 has its centre at
        // 280.
        pointParam(shape, "localPosition", read.x, read.y);
        read.x += piece.x;
        read.y += piece.y;
        // A circle gets its diameter as both width and height, so the box computed later fits
        // circles and rectangles alike.
        read.w = read.circle ? 2 * numberParam(shape, "radius") : numberParam(shape, "w");
        read.h = read.circle ? read.w : numberParam(shape, "h");
        piece.shapes.push_back(read);
    }
    const tinyxml2::XMLElement* display = components->FirstChildElement("display");
    const char* tag = param(params, "tag");
    piece.kind = kindOf(scripts, tag ? tag : "",
                        display && display->Attribute("assetName") ? display->Attribute("assetName") : "");
    // An unknown object without a body is dropped and counted nowhere. A known kind is kept even
    // without shapes, so tips still reach the legend and waypoints get their symbol.
    if (piece.kind != kOther || !piece.shapes.empty()) pieces.push_back(piece);
    const tinyxml2::XMLElement* subobjects = object->FirstChildElement("subobjects");
    for (auto* child = subobjects ? subobjects->FirstChildElement("object") : nullptr; child;
         child = child->NextSiblingElement("object"))
        readObject(child, std::make_pair(piece.x, piece.y));
}

// The scenario's bounds and par time, a cage's blob, a waypoint's throw.
void LevelMap::readScript(const tinyxml2::XMLElement* script, Piece& piece) {
    // The scenario's values belong to the map as a whole, not to the piece; if several such
    // scripts occur, the last one read wins.
    if (const char* name = script->Attribute("name"); name && std::strcmp(name, "XBScenario") == 0) {
        pointParam(script, "leftTop", left, top);
        pointParam(script, "rightBottom", right, bottom);
        par = int(numberParam(script, "time"));
    }
    // Tested for presence first, so a script without the parameter does not reset what an earlier
    // script of the same object set.
    if (param(script, "color")) piece.colour = int(numberParam(script, "color"));
    if (param(script, "vX")) piece.throwX = numberParam(script, "vX");
    if (param(script, "vY")) piece.throwY = numberParam(script, "vY");
}

std::vector<std::size_t> LevelMap::kindCounts() const {
    std::vector<std::size_t> counted(kKindCount, 0);
    for (const Piece& piece : pieces)
        ++counted[piece.kind];
    return counted;
}

// Follows the table's order and leaves out kinds the level does not have.
std::vector<LevelMap::Count> LevelMap::counts() const {
    std::vector<std::size_t> counted = kindCounts();
    std::vector<Count> found;
    for (std::size_t kind = 0; kind < kKindCount; ++kind)
        if (counted[kind] > 0) found.push_back({countText(kind, counted[kind]), kKinds[kind].everyLevel});
    return found;
}

// With the left bound at -200, scene x 800 lands at 12 + 1000 * 0.25 = 262.
float LevelMap::mapX(float x) const { return kMargin + (x - left) * kScale; }
// Scene y grows upward and picture y downward, hence top minus y: with the top at 1000, y 600
// lands at 28 + 400 * 0.25 = 128.
float LevelMap::mapY(float y) const { return kTitleHeight + (top - y) * kScale; }
int LevelMap::mapWidth() const { return int(std::ceil(width() * kScale)); }
int LevelMap::mapHeight() const { return int(std::ceil(height() * kScale)); }

// Places one entry for each kind present, left to right under the map, in rows. The font must be
// the one the labels are drawn with, because the spacing comes from its text widths.
std::vector<LevelMap::LegendEntry> LevelMap::legend(TTF_Font* font, int pictureWidth) const {
    std::vector<std::size_t> counted = kindCounts();
    std::vector<LegendEntry> entries;
    int x = kMargin, y = kTitleHeight + mapHeight() + kLegendGap;
    for (std::size_t kind = 0; kind < kKindCount; ++kind) {
        if (counted[kind] == 0) continue;
        std::string text = countText(kind, counted[kind]);
        // Swatch, gap, text and the space before the next entry: a text of 60 pixels takes 14 + 6
        // + 60 + 16 = 96.
        int entryWidth = kSwatch + 6 + labelWidth(font, text) + 16;
        // An entry already at the start of a row stays there even if it is too wide; wrapping it
        // would only leave an empty row.
        if (x > kMargin && x + entryWidth > pictureWidth - kMargin) x = kMargin, y += kLegendRow;
        entries.push_back({kind, text, x, y});
        x += entryWidth;
    }
    return entries;
}

std::string LevelMap::gridSvg() const {
    std::string grid;
    // Starts at the first multiple of 500 inside the bounds: a left bound of -700 gives ceil(-1.4)
    // * 500 = -500.
    for (float x = std::ceil(left / kGridStep) * kGridStep; x <= right; x += kGridStep)
        grid += line(mapX(x), mapY(top), mapX(x), mapY(bottom),
                     " stroke=\"#b0bec5\" stroke-width=\"1\" stroke-opacity=\"0.6\"");
    return grid;
}

// Over the pieces: below it the hero is lost.
std::string LevelMap::fallLineSvg() const {
    // One pixel above the bottom edge, so that the 2 pixel stroke lies inside the clipped map area
    // instead of losing its lower half.
    return line(mapX(left), mapY(bottom) - 1, mapX(right), mapY(bottom) - 1,
                " stroke=\"#d50000\" stroke-width=\"2\" stroke-dasharray=\"8 4\"");
}

std::string LevelMap::pieceSvg(const Piece& piece) const {
    std::string out;
    // Shapes come first, so the symbol lies on top of them.
    for (const Shape& shape : piece.shapes)
        out += shapeSvg(piece, shape);
    return out + symbolSvg(piece);
}

// A shape's position is its centre, while a box starts at its left top corner. Because scene y
// points up, the top edge is y plus half the height.
LevelMap::Box LevelMap::boxOf(const Shape& shape) const {
    return Box{mapX(shape.x - shape.w / 2), mapY(shape.y + shape.h / 2), shape.w * kScale, shape.h * kScale};
}

// A body's shape: a zone pale with a dashed edge, a solid one by its kind's mark.
std::string LevelMap::shapeSvg(const Piece& piece, const Shape& shape) const {
    const Kind& kind = kKinds[piece.kind];
    Box box = boxOf(shape);
    std::string look = shape.sensor ? style(kind.colour, 0.15f, kind.colour, true)
                                    : style(kind.colour, kind.faded ? 0.45f : 1, "#263238", kind.faded);
    // This test has to precede the general one for sensors, which would draw a dashed zone.
    if (shape.sensor && kind.mark == Mark::House) return ""; // the door, drawn as the house
    if (shape.sensor || kind.mark == Mark::Block)
        return shape.circle ? circle(box.x + box.w / 2, box.y + box.h / 2, box.w / 2, look)
                            : rect(box.x, box.y, box.w, box.h, look);
    if (kind.mark == Mark::Spike)
        return polygon({{box.x, box.y + box.h}, {box.x + box.w / 2, box.y}, {box.x + box.w, box.y + box.h}},
                       look);
    if (kind.mark == Mark::Crystal)
        return polygon({{box.x + box.w / 2, box.y},
                        {box.x + box.w, box.y + box.h / 2},
                        {box.x + box.w / 2, box.y + box.h},
                        {box.x, box.y + box.h / 2}},
                       look);
    // The clamp keeps the index inside the five colours: a colour of 7 is drawn as 4.
    if (kind.mark == Mark::Cage)
        return cageSvg(box, kBlobColours[std::clamp(piece.colour, 0, 4)], kind.colour);
    // Solid bodies of the remaining marks are left out here; where such a kind has a symbol, that
    // stands for it.
    return "";
}

std::string LevelMap::cageSvg(const Box& box, const char* blob, const char* bars) {
    std::string barLook = " stroke=\"" + std::string(bars) + "\" stroke-width=\"1.5\"";
    std::string out = rect(box.x, box.y, box.w, box.h,
                           " fill=\"" + std::string(blob) + "\" stroke=\"" + bars + "\" stroke-width=\"2\"");
    // Three bars at the quarters: in a box 40 pixels wide they stand at 10, 20 and 30.
    for (int bar = 1; bar < 4; ++bar)
        out += line(box.x + box.w * bar / 4, box.y, box.x + box.w * bar / 4, box.y + box.h, barLook);
    return out;
}

// What stands for a piece at its position rather than its body.
std::string LevelMap::symbolSvg(const Piece& piece) const {
    const Kind& kind = kKinds[piece.kind];
    float x = mapX(piece.x), y = mapY(piece.y);
    std::string stroke = " stroke=\"" + std::string(kind.colour) + "\"";
    switch (kind.mark) {
    case Mark::Key: {
        std::string out;
        // Ties a key to the cage that holds it. The line is drawn before the circle, which then
        // covers its end; a key on its own has no holder and no line.
        if (piece.holder)
            out += line(x, y, mapX(piece.holder->first), mapY(piece.holder->second),
                        stroke + " stroke-width=\"1.5\" stroke-dasharray=\"4 3\"");
        return out + circle(x, y, std::max(kSmallestKeyPixels, kKeyRadius * kScale),
                            style(kind.colour, 1, "#5d4037", false));
    }
    case Mark::Waypoint: {
        // No throw means the blobs are parked, so a plain dot replaces the line.
        if (piece.throwX == 0 && piece.throwY == 0)
            return circle(x, y, 5, style(kind.colour, 1, "#004d40", false));
        // A throw of (40, 20) ends 40 * 10 * 0.25 = 100 pixels to the right and 50 up; y is
        // subtracted because the picture's y runs down.
        float toX = x + piece.throwX * kThrowSeconds * kScale,
              toY = y - piece.throwY * kThrowSeconds * kScale;
        return line(x, y, toX, toY, stroke + " stroke-width=\"2\"") +
               circle(toX, toY, 3, style(kind.colour, 1, kind.colour, false));
    }
    case Mark::House:
        // The piece's position is the middle of the base. From there the walls rise 22.5 pixels
        // and the roof's tip 37.5, on a base 35 wide.
        return polygon({{x - kHouseHalfWidth * kScale, y},
                        {x - kHouseHalfWidth * kScale, y - kHouseWall * kScale},
                        {x, y - kHouseRoof * kScale},
                        {x + kHouseHalfWidth * kScale, y - kHouseWall * kScale},
                        {x + kHouseHalfWidth * kScale, y}},
                       style(kind.colour, 1, "#1a237e", false));
    case Mark::Hero:
        return circle(x, y, kHeroRadius * kScale, style(kind.colour, 1, "#e65100", false, 2));
    default:
        return "";
    }
}

// Later elements cover earlier ones, so the order matters: background, map area, grid, pieces,
// fall line, swatches. The swatches stand outside the clipped group, as they lie below the map and
// would be cut away. No text is written here; `draw` adds it.
std::string LevelMap::svg(int pictureWidth, int pictureHeight,
                          const std::vector<LegendEntry>& entries) const {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(pictureWidth) + " " + std::to_string(pictureHeight) + "\">\n";
    out += rect(0, 0, float(pictureWidth), float(pictureHeight), " fill=\"#ffffff\"");
    // The same rectangle as the map area drawn next, so a piece reaching past the bounds is cut at
    // the frame.
    out += "<clipPath id=\"bounds\">" +
           rect(float(kMargin), float(kTitleHeight), float(mapWidth()), float(mapHeight()), "") +
           "</clipPath>\n";
    out += rect(float(kMargin), float(kTitleHeight), float(mapWidth()), float(mapHeight()),
                " fill=\"#e3f2fd\" stroke=\"#546e7a\" stroke-width=\"1\"");
    out += "<g clip-path=\"url(#bounds)\">\n" + gridSvg();
    // Painting goes kind by kind, not in scene order, so ground lies beneath and the hero start
    // over nearly everything. Within one kind the scene's order holds.
    for (std::size_t kind = 0; kind < kKindCount; ++kind)
        for (const Piece& piece : pieces)
            if (piece.kind == kind) out += pieceSvg(piece);
    out += fallLineSvg() + "</g>\n";
    for (const LegendEntry& entry : entries) {
        const Kind& kind = kKinds[entry.kind];
        out += rect(float(entry.x), float(entry.y), kSwatch, kSwatch,
                    style(kind.colour, kind.faded ? 0.45f : 1, "#263238", kind.faded));
    }
    return out + "</svg>\n";
}

std::optional<Canvas> LevelMap::draw(const std::string& title, TTF_Font* font, std::string& error) const {
    // The minimum leaves room for title and legend beside a narrow level; the map itself is not
    // stretched.
    int pictureWidth = std::max(kSmallestWidth, mapWidth() + 2 * kMargin);
    std::vector<LegendEntry> entries = legend(font, pictureWidth);
    // Entries never move up, so the last one lies in the lowest row.
    int legendBottom = entries.empty() ? kTitleHeight + mapHeight() : entries.back().y + kLegendRow;
    int pictureHeight = legendBottom + kMargin;
    std::optional<Canvas> picture = renderSvg(svg(pictureWidth, pictureHeight, entries), 1, error);
    if (!picture) return std::nullopt;
    // Text goes on after rendering, or the shapes would have no canvas to be labelled on; it uses
    // the same pixel coordinates as the SVG.
    drawLabel(*picture, font, title, kMargin, 6, pictureWidth - 2 * kMargin, kTextColour);
    // Labels mark every second grid line, 250 pixels apart, and sit 3 pixels to its right. A
    // multiple exactly on the right bound gets a grid line but no label, which would fall outside
    // the map.
    for (float x = std::ceil(left / kLabelStep) * kLabelStep; x < right; x += kLabelStep)
        drawLabel(*picture, font, std::to_string(int(x)), int(mapX(x)) + 3, kTitleHeight + 2, 60,
                  kTextColour);
    // The offset past the swatch matches the gap that `legend` reserved, so both have to change
    // together.
    for (const LegendEntry& entry : entries)
        drawLabel(*picture, font, entry.text, entry.x + kSwatch + 6, entry.y - 1, pictureWidth, kTextColour);
    return picture;
}

} // namespace content
