#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Scene.h"

namespace app {

// What `wumpo --report FILE` writes at the end of a run: one JSON document
//   { "frames", "quit", "input", "scenes": [ { "frame", "scene" } ],
//     "windows": [ { "frame", "scene", "window" } ],
//     "levels": [ { "frame", "level", "outcome" } ], "log": [ ... ],
//     "level": null or the running level as the scene inspector's --world gives it,
//              with "heroExtent": { "minX", "maxX", "minY", "maxY" } (scene units,
//              the hero's positions after every frame of that level, or null),
//     "progress": { "finished", "current", "ratings", "scores" },
//     "settings": { "musicMuted", "fxMuted", "controls": "tap" or "tilt" },
//     "window": { "width", "height" }, "buttons": [ ... ] }
// where a scene is named by the class of its layer (XBWIntro, XBWGame, ...)
// and the last two keys are the layout of the scene shown at the end (see
// LayoutReport). "quit": whether the player asked the game to end; "input":
// the kind of input used last ("touch", "keyboard", "pad"). "windows" lists
// each window as it opened over its scene (a level's "pause", "level
// complete", ..., the main menu's "quit"), "levels" each level started (its
// index from 0, -1 for a file outside the pack) with its last outcome:
// "running", "complete" or "failed".
// Each key is written by a function of its own.
class RunReport {
  public:
    // Collects the log from now on.
    RunReport() = default;

    // After every frame: notes a new running scene and where the hero of
    // the running level is.
    void afterFrame();
    nlohmann::json toJson() const;
    // False and a log line when the file cannot be written.
    bool write(const std::string& path) const;

    // The class name of a scene's first child, without namespace; "" when it
    // has none.
    static std::string sceneName(const engine::Scene* scene);

  private:
    struct Extent {
        float minX, maxX, minY, maxY;
    };

    struct LevelPlayed {
        unsigned long frame;
        int index;
        std::string outcome;
    };
    struct WindowOpened {
        unsigned long frame;
        std::string scene, window;
    };

    void noteLevel();
    void noteHero();
    void noteScene();
    void noteWindows();
    nlohmann::json scenesJson() const;
    nlohmann::json windowsJson() const;
    nlohmann::json levelsJson() const;
    nlohmann::json levelJson() const;

    engine::LogCapture log;
    engine::Ptr<engine::Scene> lastScene; // held, so a new scene never shares its address
    std::vector<std::pair<unsigned long, std::string>> scenes;
    // The running level (held, as the scene), its hero's extent, and every level so far.
    engine::Ptr<engine::Node> levelWorld;
    std::optional<Extent> heroExtent;
    std::vector<LevelPlayed> levels;
    // The windows open after the last frame, and every one opened.
    std::vector<std::string> openWindows;
    std::vector<WindowOpened> windows;
};

} // namespace app
