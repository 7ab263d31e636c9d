/*
 * Checks one scene or prefab file and collects what is wrong with it as a list of problems with
 * line numbers. FileCheck loads the XML, notes the line of each object's uid, then walks the tree
 * and checks each object it meets: its attributes, its components and their parameters. The uids
 * have to be complete before the walk, because a reference may name an object further down. A
 * problem found during the walk is appended and the walk goes on, so one run can report many.
 * SceneLint itself keeps only the names to check against and starts a new FileCheck for each file.
 */
#include "SceneLint.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <utility>

#include "ParameterKinds.h"

namespace lint {

namespace fs = std::filesystem;
using tinyxml2::XMLElement;

namespace {

// The tags expected under "components". Another tag is reported, but its "p" children are still
// checked for type and value.
const std::set<std::string> kComponents = {"params", "rigidbody", "display", "shape", "joint", "script"};
const std::set<std::string> kWidgets = {"XBButton", "XBBText"};

// The document is loaded with its whitespace kept, so the line breaks and indentation around a
// value are cut off here; "\n  12 " gives "12". GetText returns null for an element that does not
// begin with text, which becomes "".
std::string text(const XMLElement& element) {
    const char* value = element.GetText();
    std::string trimmed = value ? value : "";
    std::size_t first = trimmed.find_first_not_of(" \t\r\n"), last = trimmed.find_last_not_of(" \t\r\n");
    // Blank text has no first character to keep, and npos must not reach substr. For " ab " first
    // is 1 and last is 2, so 2 - 1 + 1 = 2 characters are taken.
    return first == std::string::npos ? "" : trimmed.substr(first, last - first + 1);
}

// The whole value has to match: "+5" and "-12" pass, "1.5" and the empty string do not.
bool isInteger(const std::string& value) { return std::regex_match(value, std::regex("[-+]?[0-9]+")); }

bool isNumber(const std::string& value) {
    // strtod converts nothing of an empty string and leaves `end` on its terminator, which the
    // test below would take for success.
    if (value.empty()) return false;
    char* end = nullptr;
    std::strtod(value.c_str(), &end);
    // strtod stops at the first character it cannot use, so `end` on the terminator means the
    // whole value was read: "1e3" passes, "1.5x" stops at the x.
    return *end == '\0';
}

// Why `value` does not read cleanly as `type`, or "" when it does.
std::string valueFault(const std::string& type, const std::string& value) {
    // A boolean is written as a whole number, so "1" passes and "true" is a fault. Types not named
    // in this function, such as "string" and "object", have no grammar to break and fall through
    // to "".
    if (type == "int" || type == "boolean")
        return isInteger(value) ? "" : "\"" + value + "\" is not a whole number (" + type + ")";
    if (type == "number") return isNumber(value) ? "" : "\"" + value + "\" is not a number";
    // The second coordinate may be left out: "12" and "12,-3" pass, while "12, 3" fails on its
    // space.
    if (type == "point")
        return std::regex_match(value, std::regex("[-+]?[0-9]+(,[-+]?[0-9]+)?"))
                   ? ""
                   : "\"" + value + "\" is not a point of whole numbers (X,Y)";
    return "";
}

// One instance serves one run: uids_ and looks_ start empty, and looks_ points into the document
// that run holds as a local. The shipped names and scripts are held by reference and must outlive
// it.
class FileCheck {
  public:
    FileCheck(const fs::path& file, const ShippedNames& shipped, const std::set<std::string>& scripts)
        : file_(file), shipped_(shipped), scripts_(scripts) {}

    std::vector<Problem> run() {
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        // Without a parsed tree nothing else can be checked, so the parser's own message and line
        // are the one problem returned.
        if (document.LoadFile(file_.c_str()) != tinyxml2::XML_SUCCESS) {
            add(document.ErrorLineNum(), std::string("cannot be read: ") + document.ErrorStr());
            return problems_;
        }
        // A file holding nothing but a comment parses without error and still has no element to
        // start from.
        if (!document.RootElement()) {
            add(1, "has no root element");
            return problems_;
        }
        // Without this pass first, a reference to a later object would be reported as missing
        // instead of as coming too late. Both passes look at the children of the element they are
        // given, so the root itself is not checked as an object.
        collectUids(*document.RootElement());
        walk(*document.RootElement());
        return problems_;
    }

  private:
    void add(int line, std::string what) { problems_.push_back({file_.string(), line, std::move(what)}); }

    // An object is known by its "components" child, not by its tag. checkObject and placeOf count
    // on this and use that child without testing for null.
    static bool isObject(const XMLElement& element) {
        return element.FirstChildElement("components") != nullptr;
    }

    void collectUids(const XMLElement& element) {
        for (const XMLElement* child = element.FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            // emplace keeps the first entry, so when a uid occurs twice, references are measured
            // against the line of its first object.
            if (isObject(*child) && child->Attribute("uid"))
                uids_.emplace(child->Attribute("uid"), child->GetLineNum());
            collectUids(*child);
        }
    }

    // A parent is checked before what lies inside it, in the order of the file; checkCopy
    // therefore takes the earlier of two alike objects as the first. The recursion enters each
    // element, object or not, and so reaches sub-objects at any depth.
    void walk(const XMLElement& element) {
        for (const XMLElement* child = element.FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            if (isObject(*child)) checkObject(*child);
            walk(*child);
        }
    }

    void checkObject(const XMLElement& object) {
        checkCopy(object);
        const char* type = object.Attribute("type");
        if (!type) add(object.GetLineNum(), "an object without \"type\"");
        if (!object.Attribute("uid")) add(object.GetLineNum(), "an object without \"uid\"");
        if (type && !std::strcmp(type, "COMPONENT")) {
            const char* factory = object.Attribute("factoryName");
            if (!factory || !kWidgets.count(factory))
                add(object.GetLineNum(), std::string("COMPONENT factoryName \"") + (factory ? factory : "") +
                                             "\" is neither XBButton nor XBBText");
        }
        if (!object.FirstChildElement("subobjects"))
            add(object.GetLineNum(), "an object without \"subobjects\"");
        const XMLElement* components = object.FirstChildElement("components");
        for (const XMLElement* part = components->FirstChildElement(); part;
             part = part->NextSiblingElement()) {
            std::string kind = part->Name();
            if (!kComponents.count(kind)) add(part->GetLineNum(), "unknown component <" + kind + ">");
            if (kind == "display") checkDisplay(*part);
            if (kind == "script") checkScript(*part);
            // A missing "type" is treated as "", which is not an integer, so an absent and a
            // malformed type give the same message.
            if ((kind == "shape" || kind == "joint") &&
                !isInteger(part->Attribute("type") ? part->Attribute("type") : ""))
                add(part->GetLineNum(), "<" + kind + "> without a whole-number \"type\"");
            // The object's line is passed on only for "params", whose references must point
            // backwards. Lines count from 1, which leaves 0 free to mean that the order does not
            // matter.
            Reader reader{receiverOf(object, *part), kind == "script",
                          kind == "params" ? object.GetLineNum() : 0};
            for (const XMLElement* p = part->FirstChildElement("p"); p; p = p->NextSiblingElement("p"))
                checkParameter(*p, reader);
        }
    }

    // The object as the file builds it, but for its uid and sub-objects (and
    // the layout of its lines): two alike (a piece written twice) stand at the
    // same place.
    static std::string lookOf(const XMLElement& element, bool isObject = true) {
        // Only the outermost element is read as the object; below it a "uid" attribute or a
        // "subobjects" child counts like anything else. Attributes are taken in the order they are
        // written, so the same ones in another order make another look.
        std::string look = std::string("<") + element.Name();
        for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a; a = a->Next())
            if (!isObject || std::strcmp(a->Name(), "uid") != 0)
                look += std::string(" ") + a->Name() + "=\"" + a->Value() + "\"";
        look += ">" + text(element);
        for (const XMLElement* child = element.FirstChildElement(); child;
             child = child->NextSiblingElement())
            if (!isObject || std::strcmp(child->Name(), "subobjects") != 0) look += lookOf(*child, false);
        // The closing mark keeps the nesting apart: without it, a child inside its sibling would
        // read the same as two children side by side.
        return look + "</>";
    }

    // Widgets stand in their window's frame, so only those of one window can
    // be in the same place; every other object stands in the scene's.
    static const tinyxml2::XMLNode* frameOf(const XMLElement& object) {
        const char* type = object.Attribute("type");
        if (!type || std::strcmp(type, "COMPONENT") != 0 || !object.Parent()) return nullptr;
        // A widget's parent is the element that lists the sub-objects, and the parent of that is
        // the window. The pointer serves purely as an identity in the key of looks_; null stands
        // for the scene's frame.
        return object.Parent()->Parent();
    }

    static std::string placeOf(const XMLElement& object) {
        // Used for the message alone; whether two objects share a place is already decided by "px"
        // and "py" being part of lookOf. The values stay text, so they are shown as the file
        // writes them, and a missing one as 0.
        std::string x = "0", y = "0";
        const XMLElement* params = object.FirstChildElement("components")->FirstChildElement("params");
        for (const XMLElement* p = params ? params->FirstChildElement("p") : nullptr; p;
             p = p->NextSiblingElement("p")) {
            const char* name = p->Attribute("name");
            if (name && !std::strcmp(name, "px")) x = text(*p);
            if (name && !std::strcmp(name, "py")) y = text(*p);
        }
        return x + ", " + y;
    }

    void checkCopy(const XMLElement& object) {
        // emplace leaves an existing entry alone, so a third copy is reported against the first
        // object, not the second.
        auto [first, isNew] = looks_.emplace(std::make_pair(frameOf(object), lookOf(object)), &object);
        if (isNew) return;
        auto uidOf = [](const XMLElement& element) {
            return std::string(element.Attribute("uid") ? element.Attribute("uid") : "");
        };
        add(object.GetLineNum(), "\"" + uidOf(object) + "\" at " + placeOf(object) +
                                     " is the same object as \"" + uidOf(*first->second) + "\" (line " +
                                     std::to_string(first->second->GetLineNum()) + "), in the same place");
    }

    // Who reads a component's parameters: the object's class for "params",
    // the script for a script, the physics element itself otherwise.
    static std::string receiverOf(const XMLElement& object, const XMLElement& part) {
        // The result has to be spelled like a row of the receiver table: a "shape" component gives
        // "<shape>", the "params" of a COMPONENT with factoryName "XBButton" give "XBButton", and
        // other "params" give the object's type.
        std::string kind = part.Name();
        auto attribute = [](const XMLElement& element, const char* name) {
            const char* value = element.Attribute(name);
            return std::string(value ? value : "");
        };
        if (kind == "script") return attribute(part, "name");
        if (kind != "params") return "<" + kind + ">";
        std::string type = attribute(object, "type");
        return type == "COMPONENT" ? attribute(object, "factoryName") : type;
    }

    void checkDisplay(const XMLElement& display) {
        const char* asset = display.Attribute("assetName");
        // The later checks need the name, so a display without one gets this single problem.
        if (!asset) return add(display.GetLineNum(), "a display without \"assetName\"");
        // These attributes may be absent; they are checked only where they are written.
        for (const char* number : {"mscaleX", "mscaleY", "skeletonScale"})
            if (const char* value = display.Attribute(number); value && !isNumber(value))
                add(display.GetLineNum(), std::string("\"") + number + "\" is not a number");
        if (const char* layer = display.Attribute("layer"); layer && !isInteger(layer))
            add(display.GetLineNum(), "\"layer\" is not a whole number");
        // IntAttribute gives 0 for a missing attribute, so a display counts as a picture unless it
        // says otherwise. A picture named "leaf" is found either as "leaf" or as "leaf_anim0_",
        // the name under which a numbered series of frames is kept.
        if (display.IntAttribute("isSkeleton") == 1) {
            if (!shipped_.armatures.count(asset))
                add(display.GetLineNum(), std::string("no skeleton \"") + asset + "\" in the shipped data");
        } else if (!shipped_.animations.count(asset) &&
                   !shipped_.animations.count(std::string(asset) + "_anim0_")) {
            add(display.GetLineNum(),
                std::string("no picture or animation \"") + asset + "\" in the shipped data");
        }
    }

    void checkScript(const XMLElement& script) {
        const char* name = script.Attribute("name");
        // Ends the checks of this function only. checkObject still goes through the script's
        // parameters, where an unlisted name is held to what the script base reads.
        if (!name || !scripts_.count(name))
            return add(script.GetLineNum(),
                       std::string("script \"") + (name ? name : "") + "\" is not in the game's factory");
        // A later "p" of the same name replaces the earlier one. Reading a name that is not there
        // yields "", which is what checkTiles then receives.
        std::map<std::string, std::string> values;
        for (const XMLElement* p = script.FirstChildElement("p"); p; p = p->NextSiblingElement("p"))
            if (p->Attribute("name")) values[p->Attribute("name")] = text(*p);
        if (!std::strcmp(name, "XBBatchNode") && values.count("textureFile") &&
            !shipped_.frameLists.count(values["textureFile"] + ".plist"))
            add(script.GetLineNum(),
                "no tile atlas \"" + values["textureFile"] + ".plist\" in the shipped data");
        if (!std::strcmp(name, "XBBatchTileMap"))
            checkTiles(script.GetLineNum(), values["tileName"], values["colors"]);
    }

    // Tile n of set T is the frame T/T_anim0_00nn.
    void checkTiles(int line, const std::string& set, const std::string& colours) {
        // Splits at the bars, with "3|7" giving "3" and then "7". An empty list still makes one
        // piece, which atoi reads as tile 0.
        std::size_t from = 0;
        while (from <= colours.size()) {
            std::size_t bar = colours.find('|', from);
            std::string piece =
                colours.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
            char frame[16];
            // Tile 7 of the set "grass" becomes "0007" and is looked up as
            // "grass/grass_anim0_0007". The buffer has room for the longest int with its sign and
            // terminator.
            std::snprintf(frame, sizeof frame, "%04d", std::atoi(piece.c_str()));
            // Stops at the first tile not found, so one list gives at most one problem.
            if (!shipped_.frames.count(set + "/" + set + "_anim0_" + frame))
                return add(line, "no tile " + piece + " of the tile set \"" + set + "\" in the shipped data");
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
    }

    // The receiver of a component's parameters; `paramsOfObjectAt` is the
    // line of the object whose "params" these are (0 for other components).
    struct Reader {
        std::string receiver;
        // Lets a name missing from the receiver table fall back to the script base's parameters.
        bool isScript;
        int paramsOfObjectAt;
    };

    void checkParameter(const XMLElement& p, const Reader& reader) {
        static const std::set<std::string> kTypes = {"int",   "number", "string", "boolean",
                                                     "point", "object", "array"};
        int line = p.GetLineNum(), paramsOfObjectAt = reader.paramsOfObjectAt;
        // A missing name does not end the check: type and value are still looked at, and checkKind
        // gets "", which no receiver lists.
        if (!p.Attribute("name")) add(line, "a parameter without \"name\"");
        std::string type = p.Attribute("type") ? p.Attribute("type") : "";
        if (!kTypes.count(type)) return add(line, "unknown parameter type \"" + type + "\"");
        std::string value = text(p), subtype = p.Attribute("subtype") ? p.Attribute("subtype") : "";
        // Comes before the value checks and does not end them, so one parameter can be reported
        // both for a type its receiver does not read and for a malformed value.
        checkKind(line, reader, p.Attribute("name") ? p.Attribute("name") : "", type, subtype);
        if (type == "array") {
            // "array" is a known type but not a valid subtype, because the pieces between the bars
            // cannot be split again.
            if (!kTypes.count(subtype) || subtype == "array")
                return add(line, "unknown array subtype \"" + subtype + "\"");
            std::size_t from = 0;
            // The comparison includes the end so that an empty last piece is looked at too: "1|2|"
            // gives "1", "2" and "", and as an int array it is reported for the third.
            while (from <= value.size()) {
                std::size_t bar = value.find('|', from);
                std::string piece =
                    value.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
                // The first malformed piece ends the check of this array, while references that
                // lead nowhere are reported one by one.
                if (std::string fault = valueFault(subtype, piece); !fault.empty()) return add(line, fault);
                if (subtype == "object") checkReference(line, piece, paramsOfObjectAt);
                if (bar == std::string::npos) break;
                from = bar + 1;
            }
            return;
        }
        if (std::string fault = valueFault(type, value); !fault.empty()) return add(line, fault);
        if (type == "object") checkReference(line, value, paramsOfObjectAt);
    }

    void checkKind(int line, const Reader& reader, const std::string& name, const std::string& type,
                   const std::string& subtype) {
        std::optional<Reads> reads = parameterKind(reader.receiver, name, reader.isScript);
        // A name the receiver does not take is passed over in silence; the check concerns the type
        // alone. A "radius" typed "number" gives: <shape> reads "radius" as int, not number.
        if (!reads || gives(*reads, type, subtype)) return;
        std::string given = type == "array" ? "array of " + subtype : type;
        add(line, reader.receiver + " reads \"" + name + "\" as " + describe(*reads) + ", not " + given);
    }

    void checkReference(int line, const std::string& uid, int paramsOfObjectAt) {
        // Both of these values pass without being looked up.
        if (uid.empty() || uid == "@") return;
        auto found = uids_.find(uid);
        if (found == uids_.end()) return add(line, "no object with uid \"" + uid + "\" in this file");
        if (paramsOfObjectAt && found->second >= paramsOfObjectAt)
            add(line, "\"" + uid +
                          "\" comes later in the file: object parameters only find the objects before them");
    }

    fs::path file_;
    const ShippedNames& shipped_;
    const std::set<std::string>& scripts_;
    std::map<std::string, int> uids_; // uid -> the line of its object
    // (frameOf, lookOf) -> the first object that looks so there
    std::map<std::pair<const tinyxml2::XMLNode*, std::string>, const XMLElement*> looks_;
    std::vector<Problem> problems_;
};

} // namespace

std::vector<Problem> SceneLint::check(const fs::path& file) const {
    // A new FileCheck for each call keeps the uids and looks of one file out of the next and lets
    // check be const.
    return FileCheck(file, shipped_, scripts_).run();
}

} // namespace lint
