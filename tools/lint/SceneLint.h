#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ShippedNames.h"

namespace lint {

struct Problem {
    std::string file;
    int line;
    std::string what;
};

// Checks a scene or prefab file without running it: the object elements'
// attributes, every script name against the game's factory, every display's
// picture or skeleton and every tile set against the shipped data, every
// "object" parameter against the uids of the file (a "params" one only
// against the objects before it: they are read while the scene is built),
// every typed value against its type's grammar, every parameter a receiver
// reads against the types that give it a value (ParameterKinds.h), and no
// two objects alike in the same place (widgets: in the same window).
class SceneLint {
  public:
    SceneLint(ShippedNames shipped, std::set<std::string> scripts)
        : shipped_(std::move(shipped)), scripts_(std::move(scripts)) {}

    std::vector<Problem> check(const std::filesystem::path& file) const;

  private:
    ShippedNames shipped_;
    std::set<std::string> scripts_;
};

} // namespace lint
