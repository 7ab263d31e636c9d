/*
 * Tells which parameters a scene receiver reads and which value types give it something, out of
 * one constant table. A row holds a receiver's own list and the name of its base; parametersOf
 * gathers the lists from the receiver up to its root, and parameterKind looks one name up in that
 * result. The Reads it finds goes to gives, which holds it against the type names written in a
 * scene file, and to describe, which words it for a message. Nothing here changes after
 * compilation, so the calls need no order.
 */
#include "ParameterKinds.h"

#include <span>

namespace lint {

namespace {

using enum Reads;

// The parameters one receiver reads, and the receiver it hands the others to.
struct Receiver {
    const char* name; // a script's factory name, an object class, or "<shape>", "<rigidbody>", "<joint>"
    // Looked up by name through find, so it has to match another row's name exactly; a base that
    // matches no row ends the walk there without an error.
    const char* base; // none at the root
    std::span<const Parameter> parameters;
};

// Each list follows its receiver's setPropertyByName (or, for the physics
// elements, the builder's reads), so a test can hand every entry to the real
// class; names a receiver does not take go on to its base.
constexpr Parameter kGameObject[] = {
    {"idd", Text},     {"tag", Text},           {"alias", Text},        {"px", AnyNumber},
    {"py", AnyNumber}, {"rotation", AnyNumber}, {"visible", AnyNumber}, {"displayParenting", AnyNumber},
    {"window", AnyNumber},
};
constexpr Parameter kButton[] = {
    {"caption", Text},         {"height", AnyNumber},   {"width", AnyNumber},
    {"createText", AnyNumber}, {"textSize", AnyNumber}, {"textColor", AnyNumber},
    {"focusFirst", AnyNumber},
};
constexpr Parameter kText[] = {
    {"text", Text},       {"ttfFont", AnyNumber}, {"textSize", AnyNumber},
    {"layer", AnyNumber}, {"width", AnyNumber},
};
constexpr Parameter kBody[] = {{"isStatic", Boolean}, {"fixedRotation", Boolean}, {"initalRotation", Number}};
// Int and Number are strict: a "radius" typed "number" is refused, where an AnyNumber entry would
// take it. "rotation" is Int here but AnyNumber on GameObject, so a kind belongs to the receiver
// and the name together.
constexpr Parameter kShape[] = {
    {"radius", Int},
    {"w", Int},
    {"h", Int},
    {"rotation", Int},
    {"localPosition", Point},
    {"verticles", Points},
    {"lines", Points},
    {"solid", Boolean},
    {"density", Number},
    {"friction", Number},
    {"restitution", Number},
    {"isSensor", Boolean},
    {"idd", Text},
};
constexpr Parameter kJoint[] = {
    {"body2", Object},
    {"anchor", Point},
    {"anchor1", Point},
    {"anchor2", Point},
    {"ground1", Point},
    {"ground2", Point},
    {"axis", Point},
    {"enableMotor", Boolean},
    {"enableLimit", Boolean},
    {"maxTorque", Number},
    {"motorSpeed", Number},
    {"motorForce", Number},
    {"lowerTranslation", Number},
    {"upperTranslation", Number},
    {"ration", Number},
    {"maxLength", Number},
    {"upperAngle", Int},
    {"lowerAngle", Int},
};
constexpr Parameter kScript[] = {{"idd", Text}};
constexpr Parameter kActor[] = {{"hSpeed", AnyNumber}, {"vSpeed", AnyNumber}, {"flying", AnyNumber}};
constexpr Parameter kBlob[] = {{"color", AnyNumber}};
constexpr Parameter kWaypoint[] = {{"vX", AnyNumber}, {"vY", AnyNumber}};
constexpr Parameter kMushroom[] = {{"impulse", AnyNumber}};
constexpr Parameter kBranch[] = {{"right", AnyNumber}};
constexpr Parameter kFlower[] = {{"delay", AnyNumber}};
constexpr Parameter kShowTip[] = {{"text", Text}, {"timer", AnyNumber}, {"picture", Text}};
constexpr Parameter kInGameTip[] = {{"linkObject", Object}};
constexpr Parameter kScenario[] = {
    {"leftTop", Point}, {"rightBottom", Point}, {"bg", Text}, {"time", AnyNumber}};
constexpr Parameter kBatchNode[] = {{"textureFile", Text}};
constexpr Parameter kTileMap[] = {
    {"layer", Text},      {"tileName", Text},      {"tileW", AnyNumber}, {"tileH", AnyNumber},
    {"scale", AnyNumber}, {"coordinates", Points}, {"colors", Ints},
};

// Serves as a row's name, as the base of the script rows and as the fallback in parametersOf,
// which have to stay the same text.
constexpr const char* kScriptBase = "XBScriptComponent";

// find returns the first row of a name, so names must be unique, while the order of rows is free.
// The bases must not form a circle, or parametersOf would not end. XBWumpoController has an empty
// list of its own and still reads "hSpeed", "vSpeed" and "flying" from XBActorController and "idd"
// from XBScriptComponent.
constexpr Receiver kReceivers[] = {
    {"GameObject", nullptr, kGameObject},
    {"XBButton", "GameObject", kButton},
    {"XBBText", "GameObject", kText},
    {"<rigidbody>", nullptr, kBody},
    {"<shape>", nullptr, kShape},
    {"<joint>", nullptr, kJoint},
    {kScriptBase, nullptr, kScript},
    {"XBActorController", kScriptBase, kActor},
    {"XBWumpoController", "XBActorController", {}},
    {"XBBlob", kScriptBase, kBlob},
    {"XBCagedBlob", kScriptBase, kBlob},
    {"XBBlobWaypoint", kScriptBase, kWaypoint},
    {"XBBounceMushroom", kScriptBase, kMushroom},
    {"XBBranchF", kScriptBase, kBranch},
    {"XBCatchingFlower", kScriptBase, kFlower},
    {"XBShowTip", kScriptBase, kShowTip},
    {"XBInGameTip", kScriptBase, kInGameTip},
    {"XBScenario", kScriptBase, kScenario},
    {"XBBatchNode", kScriptBase, kBatchNode},
    {"XBBatchTileMap", kScriptBase, kTileMap},
};

// Compares characters, not pointers, and returns a pointer into the static table, which stays
// valid for the whole run.
const Receiver* find(const std::string& name) {
    for (const Receiver& receiver : kReceivers)
        if (name == receiver.name) return &receiver;
    return nullptr;
}

} // namespace

std::vector<Parameter> parametersOf(const std::string& receiver, bool isScript) {
    const Receiver* at = find(receiver);
    // The fallback is for scripts alone: an unknown object class leaves `at` null, the loop below
    // does not run and the list comes back empty.
    if (!at && isScript) at = find(kScriptBase);
    std::vector<Parameter> parameters;
    // The test on base comes before find because a null pointer cannot be made into a std::string.
    for (; at; at = at->base ? find(at->base) : nullptr)
        parameters.insert(parameters.end(), at->parameters.begin(), at->parameters.end());
    return parameters;
}

std::optional<Reads> parameterKind(const std::string& receiver, const std::string& name, bool isScript) {
    // The first match wins, and a receiver's own entries come before its bases', so an own entry
    // would hide a base's entry of the same name.
    for (const Parameter& parameter : parametersOf(receiver, isScript))
        if (name == parameter.name) return parameter.reads;
    return std::nullopt;
}

// The subtype counts for arrays only: Points takes "array" with "point" but refuses "array" with
// "int", and a plain "point" as well.
bool gives(Reads reads, const std::string& type, const std::string& subtype) {
    switch (reads) {
    case AnyNumber:
        return type == "int" || type == "number" || type == "boolean";
    case Int:
        return type == "int";
    case Number:
        return type == "number";
    case Boolean:
        return type == "boolean";
    case Text:
        return type == "string";
    case Point:
        return type == "point";
    case Object:
        return type == "object";
    case Points:
        return type == "array" && subtype == "point";
    case Ints:
        return type == "array" && subtype == "int";
    }
    // Each Reads value returns inside the switch. Leaving out a default lets a compiler that warns
    // about unhandled enumerators point here when Reads grows.
    return false;
}

// The words have to stay in step with what gives accepts, since they tell the scene's writer which
// type to use instead.
const char* describe(Reads reads) {
    switch (reads) {
    case AnyNumber:
        return "int, number or boolean";
    case Int:
        return "int";
    case Number:
        return "number";
    case Boolean:
        return "boolean";
    case Text:
        return "string";
    case Point:
        return "point";
    case Object:
        return "object";
    case Points:
        return "array of point";
    case Ints:
        return "array of int";
    }
    return "";
}

} // namespace lint
