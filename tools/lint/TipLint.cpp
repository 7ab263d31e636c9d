/*
 * Finds in-game tips whose text does not fit: wider than the view, reaching below the floor kept
 * for the steering hint, or covering another tip that can be open at the same time. TipLint::read
 * loads one font per screen profile. check then gathers a file's tips once and, for each profile,
 * measures their lines with that font, has the game's own layTipLines place them and compares the
 * resulting boxes. The boxes of all tips must be laid before the pairs are compared, and they are
 * matched to their tips by index.
 */
#include "TipLint.h"

#include <tinyxml2.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "game/objects/XBTipLayout.h"
#include "game/world/XBHudLayout.h"
#include "game/world/XBSteering.h"

namespace lint {

namespace fs = std::filesystem;
using tinyxml2::XMLElement;

namespace {

// A tip as the scene gives it: where it can be opened and its lines.
struct Tip {
    int line;
    // The stretch of x in which the tip can be opened; infinite on both sides for a tip that is
    // not tied to a place.
    float left, right;
    std::vector<std::string> lines;
};

const XMLElement* componentsOf(const XMLElement& object) { return object.FirstChildElement("components"); }

// Accepts a null parent, and gives "" both for a missing parameter and for an empty one. The first
// "p" of the name decides.
std::string param(const XMLElement* parent, const char* name) {
    for (const XMLElement* p = parent ? parent->FirstChildElement("p") : nullptr; p;
         p = p->NextSiblingElement("p"))
        if (p->Attribute("name", name)) return p->GetText() ? p->GetText() : "";
    return "";
}

bool hasScript(const XMLElement& object, const char* name) {
    // The object must have "components"; collectTips tests for it before calling.
    for (const XMLElement* script = componentsOf(object)->FirstChildElement("script"); script;
         script = script->NextSiblingElement("script"))
        if (script->Attribute("name", name)) return true;
    return false;
}

// The lines the tip lays out: its texts on the interface layer.
std::vector<std::string> interfaceLines(const XMLElement& tip) {
    std::vector<std::string> lines;
    const XMLElement* subobjects = tip.FirstChildElement("subobjects");
    for (const XMLElement* child = subobjects ? subobjects->FirstChildElement("object") : nullptr; child;
         child = child->NextSiblingElement("object")) {
        const XMLElement* components = componentsOf(*child);
        const XMLElement* display = components ? components->FirstChildElement("display") : nullptr;
        // The interface layer is a negative one. IntAttribute gives 0 for a missing "layer", so a
        // text without it is left out too.
        if (!child->Attribute("factoryName", "XBBText") || !display || display->IntAttribute("layer") >= 0)
            continue;
        lines.push_back(param(components->FirstChildElement("params"), "text"));
    }
    return lines;
}

// A tip with a body opens over its box's width; one without is shown from
// the start, wherever the hero is.
Tip tipOf(const XMLElement& object) {
    const XMLElement* components = componentsOf(object);
    // The infinite bounds make shownTogether true against any other tip, unless the box below
    // narrows them.
    Tip tip{object.GetLineNum(), -std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::infinity(), interfaceLines(object)};
    const XMLElement* shape = components->FirstChildElement("shape");
    if (components->FirstChildElement("rigidbody") && shape && shape->Attribute("type", "2")) {
        // px is the middle of the box and w its full width: px 300 and w 120 give 240 to 360. A
        // missing value is read as 0.
        float x = std::strtof(param(components->FirstChildElement("params"), "px").c_str(), nullptr);
        float half = std::strtof(param(shape, "w").c_str(), nullptr) / 2;
        tip.left = x - half;
        tip.right = x + half;
    }
    return tip;
}

void collectTips(const XMLElement& element, std::vector<Tip>& tips) {
    for (const XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (componentsOf(*child) && hasScript(*child, "XBInGameTip")) {
            Tip tip = tipOf(*child);
            // A tip without interface lines has nothing to lay out, so the tips that check works
            // on have at least one line each.
            if (!tip.lines.empty()) tips.push_back(tip);
        }
        collectTips(*child, tips);
    }
}

// A line as the font draws it; one that names the controls at its widest
// filling.
engine::Size widestFilling(const engine::BitmapFont& font, const std::string& line) {
    std::vector<std::string> fillings{line};
    if (vorn::namesSteering(line)) {
        // The line as written is never shown when it names the controls, so it is dropped and its
        // fillings are measured in its place, one for each way of steering.
        fillings.clear();
        for (vorn::XBSteering steering : vorn::kEverySteering)
            fillings.push_back(vorn::fillSteering(line, steering));
    }
    engine::Size widest;
    for (const std::string& filled : fillings) {
        engine::Size size =
            engine::layoutText(font, engine::decodeUtf8(filled), 0, engine::TextAlignment::Left).size;
        // Width alone decides, and the height kept is the one of that same filling. Of equally
        // wide fillings the later one stays.
        if (size.width >= widest.width) widest = size;
    }
    return widest;
}

// Boxes that merely touch do not overlap: one that ends at x 10 and one that starts there pass.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

bool shownTogether(const Tip& a, const Tip& b) {
    // The gap widens both ranges, so tips that lie close together count as well. With one at 240
    // to 360 and the next starting at 400, they are shown together if the gap is more than 40.
    return a.left < b.right + vorn::kTipTriggerGap && b.left < a.right + vorn::kTipTriggerGap;
}

// Joins a tip's lines into one name for messages: the lines Jump and Run become "Jump | Run".
std::string quoted(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " | ") + line;
    return "\"" + text + "\"";
}

} // namespace

TipLint TipLint::read(const fs::path& data) {
    std::vector<Profile> profiles;
    struct Known {
        const char* name;
        const char* folder;
        bool tablet;
        float width, height;
    };
    for (const Known& known :
         {Known{"phone", "iphone", false, 480, 320}, Known{"tablet", "ipad", true, 1024, 768}}) {
        std::ifstream in(data / known.folder / "font.fnt");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        std::optional<engine::BitmapFont> font =
            in ? engine::BitmapFont::parse(text.str(), error) : std::nullopt;
        // A font that is absent or does not parse leaves its profile out, and check then reports
        // nothing for that screen.
        if (font) profiles.push_back({known.name, known.tablet, known.width, known.height, std::move(*font)});
    }
    return TipLint(std::move(profiles));
}

std::vector<Problem> TipLint::check(const fs::path& file) const {
    std::vector<Problem> problems;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // Returns no problem for a file that cannot be read, since FileCheck in SceneLint.cpp reports
    // that.
    if (document.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) return problems;
    std::vector<Tip> tips;
    collectTips(*document.RootElement(), tips);
    for (const Profile& profile : profiles_) {
        const vorn::XBHudLayout& hud = vorn::XBHudLayout::forProfile(profile.tablet);
        engine::Size view(profile.width, profile.height);
        // Gets one entry per tip, even an empty one, so that boxes[i] belongs to tips[i] in the
        // pair loop below.
        std::vector<std::vector<engine::Rect>> boxes;
        for (const Tip& tip : tips) {
            std::vector<engine::Size> sizes;
            for (const std::string& line : tip.lines)
                sizes.push_back(widestFilling(profile.font, line));
            boxes.push_back(vorn::layTipLines(sizes, view, hud));
            auto add = [&](const std::string& what) {
                problems.push_back({file.string(), tip.line, "tip " + quoted(tip.lines) + " " + what});
            };
            // Adds a problem for each line whose box starts left of 0, so one tip can appear
            // several times for a profile.
            for (const engine::Rect& box : boxes.back())
                if (box.getMinX() < 0) add("is wider than the " + profile.name + "'s view");
            // The last line's box is the one held against the floor, and it may rest exactly on
            // it. The test for empty has to come first, because back() needs an element.
            if (!boxes.back().empty() && boxes.back().back().getMinY() < hud.tipFloor)
                add("reaches down into the steering hint on the " + profile.name);
        }
        for (std::size_t a = 0; a < tips.size(); ++a)
            for (std::size_t b = a + 1; b < tips.size(); ++b) {
                if (!shownTogether(tips[a], tips[b])) continue;
                // Gathers the result over all boxes of the two tips, so a pair gives one problem
                // per profile however many of its lines cross.
                bool overlapping = false;
                for (const engine::Rect& first : boxes[a])
                    for (const engine::Rect& second : boxes[b])
                        overlapping = overlapping || overlap(first, second);
                if (overlapping)
                    problems.push_back({file.string(), tips[b].line,
                                        "tip " + quoted(tips[b].lines) + " shows over tip " +
                                            quoted(tips[a].lines) + " (line " + std::to_string(tips[a].line) +
                                            ") on the " + profile.name});
            }
    }
    return problems;
}

} // namespace lint
