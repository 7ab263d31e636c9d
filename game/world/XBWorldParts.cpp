/*
 * Holds the one process-wide choice of parts a world uses; current() looks it up at each call and
 * falls back to an object that logs each request and makes nothing.
 */
#include "game/world/XBWorldParts.h"

#include "engine/core/Log.h"

namespace vorn {

namespace {

// What a world made before the game has installed its parts gets: nothing.
class XBNoWorldParts : public XBWorldParts {
  public:
    XBScriptComponent* createScript(const char* name) override {
        refuse(name);
        return nullptr;
    }
    XBHud* attachHud(XBGameObject*) override {
        refuse("the interface");
        return nullptr;
    }
    void attachFireFlies(XBGameObject*) override { refuse("the fireflies"); }
    XBCrystalSparkle* attachCrystalSparkle(XBGameObject*) override {
        refuse("the crystals' sparkle");
        return nullptr;
    }

  private:
    static void refuse(const char* part) {
        engine::log("XBGameWorld: no game parts installed for %s", part ? part : "");
    }
};

XBNoWorldParts noParts;
XBWorldParts* installed = nullptr;

} // namespace

XBWorldParts* XBWorldParts::install(XBWorldParts* parts) {
    // The earlier pointer goes back to the caller, who can install it again later; it is null if
    // the default was in force.
    XBWorldParts* previous = installed;
    installed = parts;
    return previous;
}

XBWorldParts& XBWorldParts::current() { return installed ? *installed : noParts; }

} // namespace vorn
