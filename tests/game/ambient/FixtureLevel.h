#pragma once

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

// The fixture level of the ambient tests (tests/fixtures/ambient): its
// objects, to run through the test world, and what the tests know of it.
namespace ambient_test {

inline const char* const kFixtureLevel = WUMPO_FIXTURES "/ambient/ambient_level.xml";
inline constexpr std::size_t kFixtureTiles = 87;

// The objects element's content of a scene file.
inline std::string fixtureObjects(const std::string& file = kFixtureLevel) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    std::size_t from = scene.find("<objects>") + std::strlen("<objects>");
    return scene.substr(from, scene.find("</objects>") - from);
}

} // namespace ambient_test
