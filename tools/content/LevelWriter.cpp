/*
 * Builds the scene XML of one level as text, piece by piece. Small helpers return fragments that
 * nest into one another, from a parameter up to a whole object. The caller passes each piece to
 * write() with the member function that handles it; that function appends objects or tile maps to
 * growing strings, or stores a setting, and scene() finally joins everything. Ground and tips read
 * the bounds while they are being added, so the bounds have to be set before them, whereas the
 * hero, the house and the par time may come at any point before scene().
 */
#include "LevelWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace content {

namespace {

// Display layers, back to front.
constexpr int kGroundLayer = 4, kHouseLayer = 5, kPieceLayer = 6, kEnemyLayer = 7, kKeyLayer = 8;
constexpr int kHeroLayer = 10;
// Tips are read on the interface layer, where they lay themselves out.
constexpr int kTipLayer = -1;
// The object whose batch every tile map of the level draws into, and its tile set.
const char* const kTileBatch = "tiles";
const char* const kTileSet = "forest";
// An empty still, for displays that only carry others.
const char* const kBlank = "GBlank";
constexpr int kPlatformThickness = 24;
constexpr int kHeroRadius = 28;

// %g drops trailing zeros and keeps six significant digits: 62.5 stays "62.5" and 1200 becomes
// "1200". From a million up it would round and switch to exponent form.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// The value goes in as it stands, so free text from a level must pass through xmlEscaped first.
std::string p(const std::string& name, const std::string& type, const std::string& value) {
    return "<p name=\"" + name + "\" type=\"" + type + "\">" + value + "</p>";
}
std::string pNumber(const std::string& name, float value) { return p(name, "number", number(value)); }
std::string pInt(const std::string& name, int value) { return p(name, "int", std::to_string(value)); }
std::string pString(const std::string& name, const std::string& value) { return p(name, "string", value); }
std::string pBool(const std::string& name, bool value) { return p(name, "boolean", value ? "1" : "0"); }
std::string pPoint(const std::string& name, float x, float y) {
    return p(name, "point", number(x) + "," + number(y));
}

// Working character by character keeps the ampersands of the added entities from being escaped
// again. Quotes stay as they are, because the result is used as element text and not inside an
// attribute.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The physical side of one shape. The defaults describe a solid, unnamed shape centred on its
// object.
struct Fixture {
    bool sensor = false;
    std::string idd;
    float friction = 0.5f;
    float localX = 0, localY = 0;
    std::string material() const {
        std::string text = pNumber("density", sensor ? 0 : 1) + pNumber("friction", friction) +
                           pNumber("restitution", 0) + pBool("isSensor", sensor);
        // The offset and the name are written only when they differ from the defaults, so
        // sensorAt(0, 0) adds no localPosition.
        if (localX != 0 || localY != 0) text += pPoint("localPosition", localX, localY);
        if (!idd.empty()) text += pString("idd", idd);
        return text;
    }
};

Fixture sensorAt(float x, float y) {
    Fixture fixture;
    fixture.sensor = true;
    fixture.localX = x;
    fixture.localY = y;
    return fixture;
}
// Here y raises the shape's centre above the object's origin. Half the shape's height makes it
// stand on that origin: the ant's box, 60 high and raised 30, spans 0 to 60.
Fixture solid(const std::string& idd, float friction = 0.5f, float y = 0) {
    Fixture fixture;
    fixture.idd = idd;
    fixture.friction = friction;
    fixture.localY = y;
    return fixture;
}

// Width and height are full sizes about the centre, in whole units; callers holding floats cut the
// fraction off with int().
std::string box(int w, int h, const Fixture& fixture = {}) {
    return "<shape type=\"2\">" + pInt("w", w) + pInt("h", h) + fixture.material() + "</shape>";
}
std::string circle(int radius, const Fixture& fixture = {}) {
    return "<shape type=\"1\">" + pInt("radius", radius) + fixture.material() + "</shape>";
}
std::string rigidbody(bool isStatic) { return "<rigidbody>" + pBool("isStatic", isStatic) + "</rigidbody>"; }
// The extra attributes are inserted as they are and need their own leading space, as skeleton()
// supplies.
std::string display(const std::string& asset, int layer, const std::string& more = "") {
    return "<display assetName=\"" + asset + "\" layer=\"" + std::to_string(layer) + "\"" + more + "/>";
}
std::string skeleton(const std::string& asset, int layer) {
    return display(asset, layer, " isSkeleton=\"1\"");
}
std::string script(const std::string& name, const std::string& params = "") {
    return "<script name=\"" + name + "\">" + params + "</script>";
}

std::string at(float x, float y) { return pNumber("px", x) + pNumber("py", y); }

// Subobjects are complete objects made by this same function, which is how a cage carries its keys
// and a tip its lines.
std::string element(const std::string& attributes, const std::string& params, const std::string& components,
                    const std::string& subobjects) {
    return "    <object " + attributes + "><components><params>" + params + "</params>" + components +
           "</components><subobjects>" + subobjects + "</subobjects></object>\n";
}

std::string object(const std::string& uid, const std::string& params, const std::string& components,
                   const std::string& subobjects = "") {
    return element("type=\"GameObject\" uid=\"" + uid + "\"", params, components, subobjects);
}

// Strips spaces only, not tabs. Text that is empty or all spaces has no first character to start
// from and gives an empty string.
std::string trimmed(const std::string& line) {
    std::size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
    return first == std::string::npos ? "" : line.substr(first, last - first + 1);
}

} // namespace

// The flags and the tip text are pointers into the caller's piece, set anew for each call and not
// to be used after it. The add functions that read them depend on being called through here.
void LevelWriter::write(Write piece, const LevelPiece& line) {
    flags = &line.words;
    tipText = &line.text;
    (this->*piece)(line.numbers);
}

// An empty result means failure, with the reason in the error string. Nothing is changed, so the
// writer keeps its pieces either way.
std::string LevelWriter::scene(std::string& error) const {
    if (!hasHero || !hasHouse || !hasBounds) {
        error = "a level needs \"hero\", \"house\" and \"bounds\"";
        return "";
    }
    std::string scenario =
        script("XBScenario", pPoint("leftTop", bounds[0], bounds[1]) +
                                 pPoint("rightBottom", bounds[2], bounds[3]) + pInt("time", par));
    // The batch object goes ahead of the tile maps that name it as their layer.
    std::string xml = "<scene>\n  <objects>\n" + objects + tileBatch() + tileMaps;
    xml += object("scenario", pString("idd", "Scenario") + at(0, 0), scenario);
    return xml + "  </objects>\n</scene>\n";
}

// Takes left, top, right and bottom, in that order, and needs at least four numbers, which the
// caller has to ensure. Ground and tips already added keep the values they were built with.
void LevelWriter::setBounds(const Numbers& a) {
    std::copy(a.begin(), a.begin() + 4, bounds);
    hasBounds = true;
}

void LevelWriter::setPar(const Numbers& a) { par = int(a[0]); }

// The hero's is the one body written as not static. The position is the centre of its circle, so
// it starts kHeroRadius above whatever it stands on.
void LevelWriter::addHero(const Numbers& a) {
    hasHero = true;
    objects += object("wumpo", pString("idd", "Wumpo") + at(a[0], a[1]),
                      rigidbody(false) + circle(kHeroRadius, solid("body")) + display("GWumpo", kHeroLayer) +
                          script("XBWumpoController"));
}

// The position is the foot of the house: the sensor, of radius 70 and raised by 70, reaches from
// there to 140 above.
void LevelWriter::addHouse(const Numbers& a) {
    hasHouse = true;
    objects += object("house", pString("idd", "end house") + at(a[0], a[1]),
                      rigidbody(true) + circle(70, sensorAt(0, 70)) + display("GEndHouse", kHouseLayer) +
                          script("XBDoor"));
}

void LevelWriter::addGround(const Numbers& a) {
    float x1 = a[0], x2 = a[1], top = a[2];
    // The earth reaches 64 below the level's bottom and is never thinner than 64. With the bottom
    // at 0, a top of 200 gives 264, while a top of -50 would give 14 and is raised to 64.
    float depth = std::max(64.0f, top - bounds[3] + 64);
    // A body is placed by its centre, hence half the width and half the depth.
    objects += object(uid("ground"), pString("tag", "ground") + at((x1 + x2) / 2, top - depth / 2),
                      rigidbody(true) + box(int(x2 - x1), int(depth), solid("ground", 0.8f)));
    // Ground running out of the level at its left or right has no end there:
    // its outline would stand at the edge of the view.
    addTiles(groundTiles(x1, x2, top, depth, {x1 > bounds[0], x2 < bounds[2]}));
}

void LevelWriter::addPlatform(const Numbers& a) {
    // The given y is the surface to stand on. The body's centre lies half the thickness lower: for
    // y = 300 it is at 288 and the box spans 276 to 300.
    float x1 = a[0], x2 = a[1], y = a[2];
    // The second letter "p" makes it one-way: passed from below.
    objects +=
        object(uid("platform"), pString("tag", "platform") + at((x1 + x2) / 2, y - kPlatformThickness / 2.0f),
               rigidbody(true) + box(int(x2 - x1), kPlatformThickness, solid("up", 0.8f)));
    // The tiles take the surface height, not the body's centre, because platformTiles adds the
    // plank's own inset.
    addTiles(platformTiles(x1, x2, y));
}

void LevelWriter::addKey(const Numbers& a) { objects += key(a[0], a[1]); }

void LevelWriter::addCage(const Numbers& a) {
    std::string keys;
    // After x, y and colour come the keys as pairs of coordinates, so seven numbers give two keys;
    // a lone number left at the end is ignored. The keys are built before the cage and so take
    // lower uid numbers.
    for (std::size_t i = 3; i + 1 < a.size(); i += 2)
        keys += key(a[i], a[i + 1]);
    objects += object(uid("cage"), pString("tag", "caged blob") + at(a[0], a[1]),
                      rigidbody(true) + box(60, 60) + display("GCagedBlob", kPieceLayer) +
                          script("XBCagedBlob", pInt("color", int(a[2]))),
                      keys);
}

void LevelWriter::addSpike(const Numbers& a) { spike(a[0], a[1], false); }

void LevelWriter::addHidingSpike(const Numbers& a) { spike(a[0], a[1], true); }

void LevelWriter::addCrystal(const Numbers& a) {
    // Either box is raised by half its height, 55 of 110 or 45 of 90, so that it stands on the
    // given y. The alias is the one spikes carry; the tag tells crystals apart.
    bool tall = hasFlag("tall");
    std::string shape = tall ? box(80, 110, solid("", 0.5f, 55)) : box(100, 90, solid("", 0.5f, 45));
    objects +=
        object(uid("crystal"), pString("alias", "spike") + pString("tag", "blue crystal") + at(a[0], a[1]),
               rigidbody(true) + shape + display(tall ? "GBlueCrystal2" : "GBlueCrystal", kPieceLayer));
}

void LevelWriter::addMushroom(const Numbers& a) {
    // The impulse is optional and defaults to 12. The solid box spans 25 to 55 above the given y,
    // leaving the space under it without a shape.
    int impulse = a.size() > 2 ? int(a[2]) : 12;
    objects +=
        object(uid("mushroom"), at(a[0], a[1]),
               rigidbody(true) + box(90, 30, solid("", 0.5f, 40)) + display("GBounceMushroom", kPieceLayer) +
                   script("XBBounceMushroom", pInt("impulse", impulse)));
}

// The given y is the bridge's upper surface, so the 18 thick body is centred 9 below it.
void LevelWriter::addBridge(const Numbers& a) {
    objects += object(uid("bridge"), at(a[0], a[1] - 9),
                      rigidbody(true) + box(200, 18, solid("bridge", 0.8f)) +
                          display("GBrokenBridge", kPieceLayer) + script("XBBrokenBridge"));
}

void LevelWriter::addBranch(const Numbers& a) {
    bool right = hasFlag("right");
    Fixture wood = solid("up", 0.8f);
    // The position is one end of the branch. With the "right" flag the wood reaches left from it,
    // from x - 160 to x; without the flag it runs from x to x + 160.
    wood.localX = right ? -80 : 80;
    objects += object(uid("branch"), at(a[0], a[1]),
                      rigidbody(true) + box(160, 20, wood) + display("GBranchF", kPieceLayer) +
                          script("XBBranchF", pBool("right", right)));
}

void LevelWriter::addFlip(const Numbers& a) {
    objects += object(uid("flip"), at(a[0], a[1]),
                      rigidbody(true) + box(120, 24) + display("GFlipPlatform", kPieceLayer) +
                          script("XBFlipPlatform"));
}

// The body is raised 24 so that its 48 high box stands on the given y. The sensor is offset from
// that raised centre and spans 52 to 76 above the ground, starting 4 above the frog's back.
void LevelWriter::addFrog(const Numbers& a) {
    objects += object(uid("frog"), pString("alias", "enemy") + at(a[0], a[1] + 24),
                      rigidbody(true) + box(96, 48) + box(80, 24, sensorAt(0, 40)) +
                          skeleton("GFrog", kEnemyLayer) + script("XBFrog"));
}

void LevelWriter::addAnt(const Numbers& a) {
    objects += object(uid("ant"), pString("alias", "enemy") + at(a[0], a[1]),
                      rigidbody(true) + box(50, 60, solid("", 0.5f, 30)) + display("GAnt", kEnemyLayer) +
                          script("XBAnt"));
}

// The sensor lies only to the left, from x - 230 to x - 70, beginning 10 beyond the edge of the
// body.
void LevelWriter::addLizard(const Numbers& a) {
    objects += object(uid("lizard"), pString("alias", "enemy") + at(a[0], a[1]),
                      rigidbody(true) + box(120, 36, solid("", 0.5f, 18)) + box(160, 80, sensorAt(-150, 40)) +
                          display("GLizard", kEnemyLayer) + script("XBLizard"));
}

// The flower has no solid shape, only a sensor from the ground to 200 above it. The delay is
// optional and defaults to 40.
void LevelWriter::addFlower(const Numbers& a) {
    int delay = a.size() > 2 ? int(a[2]) : 40;
    objects +=
        object(uid("flower"), pString("alias", "enemy") + at(a[0], a[1]),
               rigidbody(true) + box(120, 200, sensorAt(0, 100)) + display("GCatchingFlower", kEnemyLayer) +
                   script("XBCatchingFlower", pInt("delay", delay)));
}

// The sensor is centred on the waypoint and reaches 100 above and below it. The throw is cut to
// whole numbers.
void LevelWriter::addWaypoint(const Numbers& a) {
    objects += object(uid("waypoint"), pString("tag", "waypoint") + at(a[0], a[1]),
                      script("XBBlobWaypoint", pInt("vX", int(a[2])) + pInt("vY", int(a[3]))) +
                          rigidbody(true) + box(40, 200, sensorAt(0, 0)));
}

// The trigger area spans the level's height over X1..X2; the lines are
// texts of the interface layer, placed and faded by the tip.
void LevelWriter::addTip(const Numbers& a) {
    float x1 = a[0], x2 = a[1];
    std::string lines;
    std::istringstream parts(*tipText);
    // Each part between bars becomes a text object of its own: "Jump | over it" gives "Jump" and
    // "over it".
    for (std::string line; std::getline(parts, line, '|');)
        lines += text(trimmed(line));
    float height = bounds[1] - bounds[3];
    objects += object(
        uid("tip"), at((x1 + x2) / 2, (bounds[1] + bounds[3]) / 2),
        rigidbody(true) + box(int(x2 - x1), int(height), sensorAt(0, 0)) + script("XBInGameTip"), lines);
}

namespace {

// The asset a window tip shows for each creature (the frog's own is a
// skeleton; its transformation starts from the frog as it sits).
const std::map<std::string, std::string>& creaturePictures() {
    static const std::map<std::string, std::string> pictures{
        {"ant", "GAnt"}, {"flower", "GCatchingFlower"}, {"frog", "GFrogTransform"}, {"lizard", "GLizard"}};
    return pictures;
}

} // namespace

// The names come from the picture table itself, so a creature added there is accepted here as
// well. The set is built once, on the first call.
const std::set<std::string>& LevelWriter::pictured() {
    static const std::set<std::string> names = [] {
        std::set<std::string> keys;
        for (const auto& [name, picture] : creaturePictures())
            keys.insert(name);
        return keys;
    }();
    return names;
}

// The text's first word names the creature (checked as the source is read).
void LevelWriter::addWindowTip(const Numbers& a) {
    std::size_t space = tipText->find(' ');
    // Without a space the whole text is the name and the tip's text stays empty; "frog Jump on it"
    // splits into "frog" and "Jump on it".
    std::string who = tipText->substr(0, space);
    std::string text = space == std::string::npos ? "" : trimmed(tipText->substr(space + 1));
    // at() throws for a name the picture table lacks, so the name must be one of those in
    // pictured().
    objects += object(uid("windowtip"), at(0, 0),
                      script("XBShowTip", pString("text", xmlEscaped(text)) + pInt("timer", int(a[0])) +
                                              pString("picture", creaturePictures().at(who))));
}

// One counter serves all kinds, giving for example ground1, platform2, key3. The numbers follow
// the order of writing, so a piece inserted early shifts the later ones.
std::string LevelWriter::uid(const std::string& kind) { return kind + std::to_string(++count); }

bool LevelWriter::hasFlag(const char* flag) const {
    return std::find(flags->begin(), flags->end(), flag) != flags->end();
}

// A text whose display exists from the start, so the tip can hide it
// before the text has made its label.
std::string LevelWriter::text(const std::string& line) {
    return element("type=\"COMPONENT\" factoryName=\"XBBText\" uid=\"" + uid("tiptext") + "\"",
                   at(0, 0) + pString("text", xmlEscaped(line)), display(kBlank, kTipLayer), "");
}

// Returns the key instead of appending it, so that addCage can nest it while addKey places it
// directly in the scene.
std::string LevelWriter::key(float x, float y) {
    return object(uid("key"), pString("tag", "key") + at(x, y),
                  rigidbody(true) + circle(18, sensorAt(0, 0)) + display("GKey", kKeyLayer));
}

// The box is 32 high and centred 8 above the ground, so it spans from 8 below to 24 above. Both
// sorts share one picture; the script alone makes a spike hide.
void LevelWriter::spike(float x, float ground, bool hiding) {
    std::string components = rigidbody(true) + box(52, 32) + display("GHidingSpike", kPieceLayer);
    if (hiding) components += script("XBHidingSpike");
    objects += object(uid(hiding ? "hidingspike" : "spike"), pString("alias", "spike") + at(x, ground + 8),
                      components);
}

// Every tile map draws into the one batch of the forest atlas.
void LevelWriter::addTiles(const std::vector<TileRun>& runs) {
    // Each run has its own origin and so needs its own tile map. A block 150 wide has two whole
    // cells and a third column ending at its right edge, off the first grid, which makes two maps.
    for (const TileRun& run : runs) {
        std::string cells, tiles;
        for (const TileCell& cell : run.cells) {
            // Cells and tiles are parallel lists and must keep the same order and length:
            // "0,0|1,0" with "2|0" puts tile 2 in column 0 and tile 0 in column 1.
            cells +=
                (cells.empty() ? "" : "|") + std::to_string(cell.column) + "," + std::to_string(cell.row);
            tiles += (tiles.empty() ? "" : "|") + std::to_string(cell.tile);
        }
        tileMaps += object(
            uid("tilemap"), at(run.x, run.y),
            script("XBBatchTileMap",
                   pString("layer", kTileBatch) + pString("tileName", kTileSet) + pInt("tileW", kTileW) +
                       pInt("tileH", kTileW) + "<p name=\"coordinates\" type=\"array\" subtype=\"point\">" +
                       cells + "</p><p name=\"colors\" type=\"array\" subtype=\"int\">" + tiles + "</p>"));
    }
}

std::string LevelWriter::tileBatch() const {
    // A level without tiles gets no batch. Otherwise its uid has to equal the layer name that
    // addTiles writes into each tile map.
    if (tileMaps.empty()) return "";
    return object(kTileBatch, pString("idd", kTileBatch),
                  display(kBlank, kGroundLayer) + script("XBBatchNode", pString("textureFile", kTileSet)));
}

} // namespace content
