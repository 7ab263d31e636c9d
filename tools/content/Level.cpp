#include "Level.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "Output.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Display layers, back to front.
constexpr int kGroundLayer = 4, kHouseLayer = 5, kPieceLayer = 6, kEnemyLayer = 7, kKeyLayer = 8;
constexpr int kHeroLayer = 10;
// The art of ground and platforms is a 100 x 100 block stretched over the piece.
constexpr float kBlockArt = 100;
constexpr int kPlatformThickness = 24;
constexpr int kHeroRadius = 28;

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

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

struct Fixture {
    bool sensor = false;
    std::string idd;
    float friction = 0.5f;
    float localX = 0, localY = 0;
    std::string material() const {
        std::string text = pNumber("density", sensor ? 0 : 1) + pNumber("friction", friction) +
                           pNumber("restitution", 0) + pBool("isSensor", sensor);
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
Fixture solid(const std::string& idd, float friction = 0.5f, float y = 0) {
    Fixture fixture;
    fixture.idd = idd;
    fixture.friction = friction;
    fixture.localY = y;
    return fixture;
}

std::string box(int w, int h, const Fixture& fixture = {}) {
    return "<shape type=\"2\">" + pInt("w", w) + pInt("h", h) + fixture.material() + "</shape>";
}
std::string circle(int radius, const Fixture& fixture = {}) {
    return "<shape type=\"1\">" + pInt("radius", radius) + fixture.material() + "</shape>";
}
std::string rigidbody(bool isStatic) { return "<rigidbody>" + pBool("isStatic", isStatic) + "</rigidbody>"; }
std::string display(const std::string& asset, int layer, const std::string& more = "") {
    return "<display assetName=\"" + asset + "\" layer=\"" + std::to_string(layer) + "\"" + more + "/>";
}
std::string skeleton(const std::string& asset, int layer) {
    return display(asset, layer, " isSkeleton=\"1\"");
}
std::string stretched(const std::string& asset, int layer, float w, float h) {
    return display(asset, layer,
                   " mscaleX=\"" + number(w / kBlockArt) + "\" mscaleY=\"" + number(h / kBlockArt) + "\"");
}
std::string script(const std::string& name, const std::string& params = "") {
    return "<script name=\"" + name + "\">" + params + "</script>";
}

// One level's scene, built piece by piece.
class LevelWriter {
  public:
    // Reads one source line; false with the reason in `error`.
    bool read(const std::string& line, std::string& error) {
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#') return true;
        if (keyword == "tip") return readTip(words, error);
        std::vector<float> args;
        std::string word;
        std::vector<std::string> flags;
        while (words >> word) {
            if (word[0] == '#') break;
            char* end = nullptr;
            float value = std::strtof(word.c_str(), &end);
            if (*end == '\0')
                args.push_back(value);
            else
                flags.push_back(word);
        }
        auto piece = pieces().find(keyword);
        if (piece == pieces().end()) {
            error = "unknown piece \"" + keyword + "\"";
            return false;
        }
        if (args.size() < piece->second.arguments) {
            error = "\"" + keyword + "\" needs " + std::to_string(piece->second.arguments) + " numbers";
            return false;
        }
        piece->second.write(*this, args, flags);
        return true;
    }

    // The scene, once every line is read; "" with the reason when a level
    // lacks what it cannot start without.
    std::string scene(std::string& error) const {
        if (!hasHero || !hasHouse || !hasBounds) {
            error = "a level needs \"hero\", \"house\" and \"bounds\"";
            return "";
        }
        std::string scenario =
            script("XBScenario", pPoint("leftTop", bounds[0], bounds[1]) +
                                     pPoint("rightBottom", bounds[2], bounds[3]) + pInt("time", par));
        std::string text = "<scene>\n  <objects>\n" + objects;
        text += object("scenario", pString("idd", "Scenario") + at(0, 0), scenario);
        return text + "  </objects>\n</scene>\n";
    }

  private:
    struct Piece {
        std::size_t arguments;
        std::function<void(LevelWriter&, const std::vector<float>&, const std::vector<std::string>&)> write;
    };
    using Args = const std::vector<float>&;
    using Flags = const std::vector<std::string>&;

    static const std::map<std::string, Piece>& pieces() {
        static const std::map<std::string, Piece> table{
            {"bounds", {4, [](LevelWriter& w, Args a, Flags) { w.setBounds(a); }}},
            {"par", {1, [](LevelWriter& w, Args a, Flags) { w.par = int(a[0]); }}},
            {"hero", {2, [](LevelWriter& w, Args a, Flags) { w.addHero(a[0], a[1]); }}},
            {"house", {2, [](LevelWriter& w, Args a, Flags) { w.addHouse(a[0], a[1]); }}},
            {"ground", {3, [](LevelWriter& w, Args a, Flags) { w.addGround(a[0], a[1], a[2]); }}},
            {"platform", {3, [](LevelWriter& w, Args a, Flags) { w.addPlatform(a[0], a[1], a[2]); }}},
            {"cage", {3, [](LevelWriter& w, Args a, Flags) { w.addCage(a); }}},
            {"key", {2, [](LevelWriter& w, Args a, Flags) { w.objects += w.key(a[0], a[1]); }}},
            {"spike", {2, [](LevelWriter& w, Args a, Flags) { w.addSpike(a[0], a[1], false); }}},
            {"hidingspike", {2, [](LevelWriter& w, Args a, Flags) { w.addSpike(a[0], a[1], true); }}},
            {"mushroom", {2, [](LevelWriter& w, Args a, Flags) { w.addMushroom(a); }}},
            {"bridge", {2, [](LevelWriter& w, Args a, Flags) { w.addBridge(a[0], a[1]); }}},
            {"branch",
             {2, [](LevelWriter& w, Args a, Flags f) { w.addBranch(a[0], a[1], has(f, "right")); }}},
            {"flip", {2, [](LevelWriter& w, Args a, Flags) { w.addFlip(a[0], a[1]); }}},
            {"frog", {2, [](LevelWriter& w, Args a, Flags) { w.addFrog(a[0], a[1]); }}},
            {"ant", {2, [](LevelWriter& w, Args a, Flags) { w.addAnt(a[0], a[1]); }}},
            {"lizard", {2, [](LevelWriter& w, Args a, Flags) { w.addLizard(a[0], a[1]); }}},
            {"flower", {2, [](LevelWriter& w, Args a, Flags) { w.addFlower(a); }}},
            {"crystal", {2, [](LevelWriter& w, Args a, Flags) { w.addCrystal(a[0], a[1]); }}},
            {"waypoint", {4, [](LevelWriter& w, Args a, Flags) { w.addWaypoint(a); }}},
        };
        return table;
    }
    static bool has(Flags flags, const char* flag) {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }

    std::string uid(const std::string& kind) { return kind + std::to_string(++count); }
    static std::string at(float x, float y) { return pNumber("px", x) + pNumber("py", y); }
    static std::string object(const std::string& uid, const std::string& params,
                              const std::string& components, const std::string& subobjects = "") {
        return "    <object type=\"GameObject\" uid=\"" + uid + "\"><components><params>" + params +
               "</params>" + components + "</components><subobjects>" + subobjects +
               "</subobjects></object>\n";
    }

    void setBounds(Args a) {
        std::copy(a.begin(), a.begin() + 4, bounds);
        hasBounds = true;
    }
    void addHero(float x, float y) {
        hasHero = true;
        objects += object("wumpo", pString("idd", "Wumpo") + at(x, y),
                          rigidbody(false) + circle(kHeroRadius, solid("body")) +
                              display("GWumpo", kHeroLayer) + script("XBWumpoController"));
    }
    void addHouse(float x, float ground) {
        hasHouse = true;
        objects += object("house", pString("idd", "end house") + at(x, ground),
                          rigidbody(true) + circle(70, sensorAt(0, 70)) + display("GEndHouse", kHouseLayer) +
                              script("XBDoor"));
    }
    void addGround(float x1, float x2, float top) {
        float depth = std::max(64.0f, top - bounds[3] + 64);
        objects += object(uid("ground"), at((x1 + x2) / 2, top - depth / 2),
                          rigidbody(true) + box(int(x2 - x1), int(depth), solid("ground", 0.8f)) +
                              stretched("GGround", kGroundLayer, x2 - x1, depth));
    }
    void addPlatform(float x1, float x2, float y) {
        // The second letter "p" makes it one-way: passed from below.
        objects += object(uid("platform"), at((x1 + x2) / 2, y - kPlatformThickness / 2.0f),
                          rigidbody(true) + box(int(x2 - x1), kPlatformThickness, solid("up", 0.8f)) +
                              stretched("GPlatform", kGroundLayer, x2 - x1, kPlatformThickness));
    }
    std::string key(float x, float y) {
        return object(uid("key"), pString("tag", "key") + at(x, y),
                      rigidbody(true) + circle(18, sensorAt(0, 0)) + display("GKey", kKeyLayer));
    }
    void addCage(Args a) {
        std::string keys;
        for (std::size_t i = 3; i + 1 < a.size(); i += 2)
            keys += key(a[i], a[i + 1]);
        objects += object(uid("cage"), pString("tag", "caged blob") + at(a[0], a[1]),
                          rigidbody(true) + box(60, 60) + display("GCagedBlob", kPieceLayer) +
                              script("XBCagedBlob", pInt("color", int(a[2]))),
                          keys);
    }
    void addSpike(float x, float ground, bool hiding) {
        std::string components = rigidbody(true) + box(52, 32) + display("GHidingSpike", kPieceLayer);
        if (hiding) components += script("XBHidingSpike");
        objects += object(uid(hiding ? "hidingspike" : "spike"),
                          pString("alias", "spike") + at(x, ground + 8), components);
    }
    void addCrystal(float x, float ground) {
        objects += object(
            uid("crystal"), pString("alias", "spike") + pString("tag", "blue crystal") + at(x, ground),
            rigidbody(true) + box(100, 90, solid("", 0.5f, 45)) + display("GBlueCrystal", kPieceLayer));
    }
    void addMushroom(Args a) {
        int impulse = a.size() > 2 ? int(a[2]) : 12;
        objects += object(uid("mushroom"), at(a[0], a[1]),
                          rigidbody(true) + box(90, 30, solid("", 0.5f, 40)) +
                              display("GBounceMushroom", kPieceLayer) +
                              script("XBBounceMushroom", pInt("impulse", impulse)));
    }
    void addBridge(float x, float y) {
        objects += object(uid("bridge"), at(x, y - 9),
                          rigidbody(true) + box(200, 18, solid("bridge", 0.8f)) +
                              display("GBrokenBridge", kPieceLayer) + script("XBBrokenBridge"));
    }
    void addBranch(float x, float y, bool right) {
        Fixture wood = solid("up", 0.8f);
        wood.localX = right ? -80 : 80;
        objects += object(uid("branch"), at(x, y),
                          rigidbody(true) + box(160, 20, wood) + display("GBranchF", kPieceLayer) +
                              script("XBBranchF", pBool("right", right)));
    }
    void addFlip(float x, float y) {
        objects += object(uid("flip"), at(x, y),
                          rigidbody(true) + box(120, 24) + display("GFlipPlatform", kPieceLayer) +
                              script("XBFlipPlatform"));
    }
    void addFrog(float x, float ground) {
        objects += object(uid("frog"), pString("alias", "enemy") + at(x, ground + 24),
                          rigidbody(true) + box(96, 48) + box(80, 24, sensorAt(0, 40)) +
                              skeleton("GFrog", kEnemyLayer) + script("XBFrog"));
    }
    void addAnt(float x, float ground) {
        objects += object(uid("ant"), pString("alias", "enemy") + at(x, ground),
                          rigidbody(true) + box(50, 60, solid("", 0.5f, 30)) + display("GAnt", kEnemyLayer) +
                              script("XBAnt"));
    }
    void addLizard(float x, float ground) {
        objects +=
            object(uid("lizard"), pString("alias", "enemy") + at(x, ground),
                   rigidbody(true) + box(120, 36, solid("", 0.5f, 18)) + box(160, 80, sensorAt(-150, 40)) +
                       display("GLizard", kEnemyLayer) + script("XBLizard"));
    }
    void addFlower(Args a) {
        int delay = a.size() > 2 ? int(a[2]) : 40;
        objects += object(uid("flower"), pString("alias", "enemy") + at(a[0], a[1]),
                          rigidbody(true) + box(120, 200, sensorAt(0, 100)) +
                              display("GCatchingFlower", kEnemyLayer) +
                              script("XBCatchingFlower", pInt("delay", delay)));
    }
    void addWaypoint(Args a) {
        objects += object(uid("waypoint"), pString("tag", "waypoint") + at(a[0], a[1]),
                          script("XBBlobWaypoint", pInt("vX", int(a[2])) + pInt("vY", int(a[3]))) +
                              rigidbody(true) + box(40, 200, sensorAt(0, 0)));
    }
    bool readTip(std::istringstream& words, std::string& error) {
        float seconds = 0;
        std::string text;
        if (!(words >> seconds) || !std::getline(words >> std::ws, text) || text.empty()) {
            error = "\"tip\" needs SECONDS and a text";
            return false;
        }
        objects +=
            object(uid("tip"), at(0, 0),
                   script("XBShowTip", pString("text", xmlEscaped(text)) + pInt("timer", int(seconds))));
        return true;
    }

    std::string objects;
    float bounds[4] = {0, 0, 0, 0};
    int par = 60, count = 0;
    bool hasHero = false, hasHouse = false, hasBounds = false;
};

} // namespace

std::optional<std::string> compileLevel(const std::string& source, std::string& error) {
    LevelWriter writer;
    std::istringstream lines(source);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!writer.read(line, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return std::nullopt;
        }
    }
    std::string scene = writer.scene(error);
    if (scene.empty()) return std::nullopt;
    return scene;
}

bool buildLevels(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (!fs::is_directory(from, error)) return true;
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(from, error))
        if (entry.path().extension() == ".level") sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    bool ok = true;
    for (const fs::path& source : sources) {
        std::ifstream in(source);
        std::stringstream text;
        text << in.rdbuf();
        std::string reason;
        std::optional<std::string> scene = in ? compileLevel(text.str(), reason) : std::nullopt;
        if (!in) reason = "cannot be read";
        if (!scene) {
            std::fprintf(stderr, "content: %s: %s\n", source.c_str(), reason.c_str());
            ok = false;
            continue;
        }
        fs::path target = to / (source.stem().string() + ".xml");
        ok = writeText(*scene, target) && ok;
    }
    return ok;
}

} // namespace content
