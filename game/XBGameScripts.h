#pragma once

#include <span>

namespace vorn {

class XBScriptComponent;

// The game's script factory: the one table of script names that scene and
// prefab files may use in a level. Each key creates one behaviour class; the
// hero display's key is spelled "XBWumpeDisplay" as the level files spell
// it. Any other name gives none. It sits at the top of game/, the one place
// that knows every folder's classes, and gives them to the world below.
class XBGameScripts {
  public:
    // A new unheld script, or none for a name not in the table.
    static XBScriptComponent* create(const char* name);
    // Every key, in table order (tools check scene files against it).
    static std::span<const char* const> keys();
    // Installs the game's scripts, interface, fireflies and crystal sparkle
    // as the parts every level's world makes (XBWorldParts).
    static void install();
};

} // namespace vorn
