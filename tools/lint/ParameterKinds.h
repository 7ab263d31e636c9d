#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lint {

// How a receiver reads a "p" parameter's value. The scripts and the objects
// convert what they are given; the physics elements read the one member of
// the parsed value they expect, so another type gives its reset value
// (-1, -1.0 or false).
enum class Reads {
    AnyNumber, // an int, number or boolean, converted
    Int,       // an int only
    Number,    // a number only
    Boolean,   // a boolean only
    Text,      // a string
    Point,
    Object,
    Points, // an array of point
    Ints,   // an array of int
};

struct Parameter {
    const char* name;
    Reads reads;
};

// Every parameter `receiver` reads, its own first, then its bases' (a script
// the table does not list reads what every script reads); none for a
// receiver the table does not know.
std::vector<Parameter> parametersOf(const std::string& receiver, bool isScript);

// What `receiver` reads the parameter `name` as; none for a name it does not take.
std::optional<Reads> parameterKind(const std::string& receiver, const std::string& name, bool isScript);

// Whether a parameter of `type` (an "array" with its `subtype`) gives a
// receiver that reads it so a value.
bool gives(Reads reads, const std::string& type, const std::string& subtype);

// The types that give it, as a message says them ("int, number or boolean").
const char* describe(Reads reads);

} // namespace lint
