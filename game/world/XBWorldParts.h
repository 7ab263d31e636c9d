#pragma once

namespace vorn {

class XBCrystalSparkle;
class XBGameObject;
class XBHud;
class XBScriptComponent;

// What a level's world makes from the folders above it, which it does not
// know: the scripts scene files name, the interface's script, the fireflies
// and the blue crystals' sparkle. The game installs its parts at start-up
// (XBGameScripts::install), tests of the world install them too. Until some
// are installed nothing is made, after a log line.
class XBWorldParts {
  public:
    virtual ~XBWorldParts() = default;

    // A new unheld script, or none for a name not in the table.
    virtual XBScriptComponent* createScript(const char* name) = 0;
    // Attaches the interface's script to the interface prefab's object.
    virtual XBHud* attachHud(XBGameObject* hud) = 0;
    // Attaches the level's fireflies to the scenario's object.
    virtual void attachFireFlies(XBGameObject* holder) = 0;
    // Attaches the sparkle of every blue crystal to the first one.
    virtual XBCrystalSparkle* attachCrystalSparkle(XBGameObject* firstCrystal) = 0;

    // Installs the parts (not owned; they must outlive their use) and
    // returns the previous ones. None puts the logging default back.
    static XBWorldParts* install(XBWorldParts* parts);
    // The installed parts, or the logging default.
    static XBWorldParts& current();
};

} // namespace vorn
