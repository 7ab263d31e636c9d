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
//   { "frames", "scenes": [ { "frame", "scene" } ], "log": [ ... ],
//     "level": null or the running level as the scene inspector's --world gives it,
//              with "heroExtent": { "minX", "maxX", "minY", "maxY" } (scene units,
//              the hero's positions after every frame of that level, or null),
//     "progress": { "finished", "current", "ratings", "scores" },
//     "settings": { "musicMuted", "fxMuted", "controls": "tap" or "tilt" },
//     "window": { "width", "height" }, "buttons": [ ... ] }
// where a scene is named by the class of its layer (XBWIntro, XBWGame, ...)
// and the last two keys are the layout of the scene shown at the end (see
// LayoutReport).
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

    void noteScene();
    void noteHero();
    nlohmann::json scenesJson() const;
    nlohmann::json levelJson() const;

    engine::LogCapture log;
    engine::Ptr<engine::Scene> lastScene; // held, so a new scene never shares its address
    std::vector<std::pair<unsigned long, std::string>> scenes;
    // The level the extent was measured in (held, as the scene), and the extent.
    engine::Ptr<engine::Node> heroWorld;
    std::optional<Extent> heroExtent;
};

} // namespace app
