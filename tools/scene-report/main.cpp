// wumpo-inspect SCENE [options]: loads a scene file headless, optionally runs
// it for some frames with touches and prefabs injected, and prints one JSON
// document of what the field holds.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "LevelSetup.h"
#include "PhysicsJson.h"
#include "SceneJson.h"
#include "app/report/WorldJson.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/core/Random.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/scene/Scene.h"
#include "game/world/XBGameWorld.h"
#include "scenes/XBWGame.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/field/XBGameField.h"
#include "vorn/field/XBPrefabCache.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevel.h"
#include "vorn/manager/XBLevelPack.h"

namespace {

enum class Phase { Began, Moved, Ended, Cancelled };

struct TouchAt {
    Phase phase;
    float x, y;
    unsigned frame;
};

struct PrefabAt {
    std::string name;
    float x, y;
    unsigned frame;
};

// A touch held in one side's steering zone over a span of frames.
struct SteerSpan {
    bool right;
    unsigned from, to;
};

struct TiltAt {
    double x;
    unsigned frame;
};

// An empty part between separators is kept, but nothing follows a trailing one: "a::b" gives three
// parts, "a:b:" only two, and an empty text none. Callers check the part count before they index.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

// Whole text as a number, or none.
template <class T> std::optional<T> number(const std::string& text) {
    std::istringstream stream(text);
    T value{};
    // Reading must use up the text: "12" ends at eof and is taken, while "12px", or "3.5" read as
    // unsigned, stops early and gives none.
    if (!(stream >> value) || !stream.eof()) return std::nullopt;
    return value;
}

std::optional<TouchAt> parseTouch(const std::string& text) {
    static const std::map<std::string, Phase> phases = {{"began", Phase::Began},
                                                        {"moved", Phase::Moved},
                                                        {"ended", Phase::Ended},
                                                        {"cancelled", Phase::Cancelled}};
    std::vector<std::string> parts = split(text, ':');
    // The phase is checked here, so that phases.at below finds it. "began:240:160:5" becomes Began
    // at (240, 160) after 5 frames.
    if (parts.size() != 4 || !phases.count(parts[0])) return std::nullopt;
    auto x = number<float>(parts[1]), y = number<float>(parts[2]);
    auto frame = number<unsigned>(parts[3]);
    if (!x || !y || !frame) return std::nullopt;
    return TouchAt{phases.at(parts[0]), *x, *y, *frame};
}

std::optional<PrefabAt> parsePrefab(const std::string& text) {
    std::vector<std::string> parts = split(text, ':');
    // The name is the text up to the first colon, so a prefab whose name holds a colon can't be
    // given.
    if (parts.size() != 4 || parts[0].empty()) return std::nullopt;
    auto x = number<float>(parts[1]), y = number<float>(parts[2]);
    auto frame = number<unsigned>(parts[3]);
    if (!x || !y || !frame) return std::nullopt;
    return PrefabAt{parts[0], *x, *y, *frame};
}

std::optional<SteerSpan> parseSteer(const std::string& text) {
    std::vector<std::string> parts = split(text, ':');
    if (parts.size() != 2 || (parts[0] != "left" && parts[0] != "right")) return std::nullopt;
    std::vector<std::string> span = split(parts[1], '-');
    if (span.size() != 2) return std::nullopt;
    auto from = number<unsigned>(span[0]), to = number<unsigned>(span[1]);
    // A span may start and end on the same frame but not run backwards: "left:10-40" is taken,
    // "left:40-10" is not.
    if (!from || !to || *to < *from) return std::nullopt;
    return SteerSpan{parts[0] == "right", *from, *to};
}

std::optional<TiltAt> parseTilt(const std::string& text) {
    std::vector<std::string> parts = split(text, ':');
    if (parts.size() != 2) return std::nullopt;
    // Read as double, and may be negative: "-0.5:30" gives a reading of -0.5 once 30 frames have
    // run.
    auto x = number<double>(parts[0]);
    auto frame = number<unsigned>(parts[1]);
    if (!x || !frame) return std::nullopt;
    return TiltAt{*x, *frame};
}

// Parses every text given to one option; false after a line naming the
// first that does not fit the form.
template <class T>
bool parseEach(const std::vector<std::string>& texts, std::optional<T> (*parse)(const std::string&),
               const char* form, std::vector<T>& parsed) {
    for (const std::string& text : texts) {
        // Values parsed before a bad text stay in the vector; main gives up in that case, so they
        // go unused.
        std::optional<T> value = parse(text);
        if (!value) {
            std::cerr << "wumpo-inspect: " << form << " expected, not " << text << "\n";
            return false;
        }
        parsed.push_back(*value);
    }
    return true;
}

// Every finger of the inspector is finger 1: one gesture at a time.
void queueTouch(engine::Headless& headless, const TouchAt& touch) {
    switch (touch.phase) {
    case Phase::Began:
        headless.touchBegan(1, touch.x, touch.y);
        break;
    case Phase::Moved:
        headless.touchMoved(1, touch.x, touch.y);
        break;
    case Phase::Ended:
        headless.touchEnded(1, touch.x, touch.y);
        break;
    case Phase::Cancelled:
        headless.touchCancelled(1, touch.x, touch.y);
        break;
    }
}

// Steering touches are fingers of their own, apart from --touch's finger 1:
// in the outer tenth of the screen, half-way up.
void queueSteer(engine::Headless& headless, const SteerSpan& steer, unsigned framesRun, engine::Size view) {
    // The left side is finger 2 and the right side finger 3, so both can be held at once.
    int finger = steer.right ? 3 : 2;
    float x = steer.right ? view.width * 0.9f : view.width * 0.1f;
    // The two tests are separate, so a span like 5-5 queues the press and the release in the same
    // round. On the phone's 480 by 320 view the left finger is at (48, 160) and the right one at
    // (432, 160). If TO lies beyond the frames run, no release is sent.
    if (framesRun == steer.from) headless.touchBegan(finger, x, view.height / 2);
    if (framesRun == steer.to) headless.touchEnded(finger, x, view.height / 2);
}

struct Options {
    std::string scene;
    std::vector<std::string> dataDirs;
    std::vector<std::string> prefabFiles;
    std::string assetsFile;
    std::vector<std::string> atlases;
    bool physics = false;
    bool start = false;
    unsigned frames = 0;
    float dt = 1.0f / 60;
    std::vector<TouchAt> touches;
    std::vector<PrefabAt> prefabs;
    bool world = false;
    inspect::LevelProfile profile;
    std::vector<SteerSpan> steers;
    std::vector<TiltAt> tilts;
    std::uint32_t seed = 0;
    std::string saveDir;
};

// With --world and no --save-dir, the level's settings and ghosts go to a fresh folder of the run's own,
// so that inspecting a level never reads or overwrites a player's progress.
class RunSaveFolder {
  public:
    explicit RunSaveFolder(const Options& options) {
        // With a given folder, or without --world, the path is passed on and owned stays empty, so
        // the destructor deletes nothing of the user's.
        if (!options.world || !options.saveDir.empty()) {
            path = options.saveDir;
            return;
        }
        char pattern[] = "/tmp/wumpo-inspect-XXXXXX";
        // mkdtemp fills in the X's in place and returns null on failure, which leaves both strings
        // empty.
        if (::mkdtemp(pattern)) owned = path = pattern;
    }
    ~RunSaveFolder() {
        std::error_code error;
        if (!owned.empty()) std::filesystem::remove_all(owned, error);
    }
    // A copy would remove the same folder a second time, or while the other still uses it.
    RunSaveFolder(const RunSaveFolder&) = delete;
    RunSaveFolder& operator=(const RunSaveFolder&) = delete;
    std::string path;

  private:
    std::string owned;
};

// The level as the game scene makes it: a pack holding this one level as the
// current one, and the game scene host, which builds the world when it
// enters (the profile's data is loaded before).
vorn::XBWGame* prepareWorld(const Options& options, engine::Headless& headless) {
    // Seeded before the scene exists, so that random draws made while the world is built repeat
    // from run to run.
    engine::Random::seed(options.seed);
    engine::Vector<vorn::XBLevel> levels;
    levels.pushBack(vorn::XBLevel::nodeScene(options.scene.c_str(), 0, 0));
    vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
    manager->createPackWithLevels(levels)->setCurLevel(0);
    // Selects the last pack in the manager's list, the place where the one just created is
    // expected.
    manager->setPack(static_cast<int>(manager->getWorldLevels().size()) - 1);
    engine::Scene* scene = vorn::XBWGame::sceneWithFile(options.scene);
    headless.director().runWithScene(scene);
    // The cast relies on sceneWithFile putting the XBWGame first among the scene's children;
    // another node there would be misread as one.
    return static_cast<vorn::XBWGame*>(scene->getChildren().front());
}

// Loads what the options name for a plain field.
void prepareField(const Options& options) {
    // Only the search order is set here; runInspection loads the named prefab, anchor and atlas
    // files itself, for both modes.
    std::vector<std::string> searchPaths = options.dataDirs;
    searchPaths.push_back(""); // the working folder, for scene paths given from there
    engine::FileUtils::shared().setSearchPaths(searchPaths);
}

// Runs the scene and returns the document to print.
nlohmann::ordered_json runInspection(const Options& options) {
    engine::LogCapture log;
    // Declared before headless and so destroyed after it: the headless engine is gone by the time
    // a temporary folder is removed.
    RunSaveFolder saveFolder(options);
    engine::Headless headless(engine::HeadlessOptions{options.dt, options.profile.designSize, saveFolder.path});

    if (options.world) {
        inspect::prepareLevel(options.profile, options.dataDirs);
    } else {
        prepareField(options);
    }
    for (const std::string& file : options.prefabFiles)
        vorn::XBPrefabCache::sharedPrefabCache()->loadPrefabsFromFile(file.c_str());
    // The DX file first: its anchors are given to frames as atlases load.
    // Atlases go together, so an animation may span them.
    if (!options.assetsFile.empty())
        vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsDX(options.assetsFile.c_str());
    if (!options.atlases.empty())
        vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFileList(options.atlases);

    engine::Ptr<vorn::XBGameField> field;
    vorn::XBWGame* game = nullptr;
    if (options.world) {
        game = prepareWorld(options, headless);
    } else {
        field = vorn::XBGameField::create();
        // Physics comes before the load so that a world is there for bodies the scene's objects
        // ask for.
        if (options.physics) field->createPhysics();
        field->loadSceneWithFile(options.scene);
    }

    // Input and prefabs marked FRAME happen after FRAME frames have run.
    unsigned frames = options.start || options.world ? std::max(options.frames, 1u) : 0;
    auto inject = [&](unsigned framesRun) {
        // Only prefabs need the field; touches, steering and tilt go through headless and are sent
        // even if the world doesn't exist yet.
        for (const PrefabAt& prefab : options.prefabs)
            if (prefab.frame == framesRun && field)
                field->createPrefabByName(prefab.name.c_str(), prefab.x, prefab.y);
        for (const TouchAt& touch : options.touches)
            if (touch.frame == framesRun) queueTouch(headless, touch);
        for (const SteerSpan& steer : options.steers)
            queueSteer(headless, steer, framesRun, options.profile.designSize);
        for (const TiltAt& tilt : options.tilts)
            if (tilt.frame == framesRun) headless.accelerate(tilt.x, 0, 0);
    };
    // A field that runs no frames is not put into a scene, so the document shows it as loading
    // left it, apart from prefabs marked frame 0.
    if (frames > 0 && !options.world) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(field);
        headless.director().runWithScene(scene);
    }
    // Goes round frames + 1 times, because round 0 injects without stepping. With frames = 2 the
    // order is inject 0, step, inject 1, step, inject 2. What is marked with the last count is
    // thus injected with no frame run after it, though a prefab made then still shows in the
    // document.
    for (unsigned frame = 0; frame <= frames; ++frame) {
        if (frame > 0) headless.step(1);
        // The world exists once the game scene has entered.
        if (game && !field) field = game->getWorld();
        inject(frame);
    }

    // The log is taken here, so lines logged while the objects are turned into JSON don't appear.
    nlohmann::ordered_json document = {{"frames", frames}, {"log", log.lines()}};
    // If the game scene made no world, the document holds just the frame count and the log.
    if (!field) return document;
    document["objects"] = inspect::objectsJson(*field);
    document["joints"] = inspect::jointsJson(field->getPhysics());
    document["screen"] = inspect::screenJson(*field->getScreen());
    if (game) {
        document["world"] = app::worldJson(*game->getWorld());
        document["progress"] = app::progressJson();
    }
    return document;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Loads a scene file headless and prints what it built as JSON."};
    Options options;
    std::vector<std::string> touches, prefabs, steers, tilts;
    std::string profileName = "phone";
    app.add_option("scene", options.scene, "Scene file (resolved through the data folders)")->required();
    app.add_option("--data", options.dataDirs, "Data folder to search (repeatable)");
    app.add_option("--prefabs", options.prefabFiles, "Prefab file to load first (repeatable)");
    app.add_option("--assets", options.assetsFile, "DX file of frame anchors, loaded before the atlases");
    app.add_option("--atlas", options.atlases, "Frame-list atlas to build animations from (repeatable)");
    app.add_flag("--physics", options.physics, "Give the field physics before loading");
    app.add_flag("--start", options.start, "Start the field (runs one frame unless --frames says more)");
    app.add_option("--frames", options.frames, "Frames to run (implies --start)");
    app.add_option("--dt", options.dt, "Seconds per frame (default 1/60)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // CLI11 takes an empty string from a validator as a pass and anything else as the
                // message to show, so parseFrameStep's error text is all that counts here.
                std::string error;
                engine::parseFrameStep(text, error);
                return error;
            },
            "SECONDS"));
    app.add_option("--touch", touches,
                   "PHASE:X:Y:FRAME, PHASE began|moved|ended|cancelled, after FRAME frames");
    app.add_option("--prefab", prefabs, "NAME:X:Y:FRAME, a prefab instance made after FRAME frames");
    app.add_flag("--world", options.world,
                 "Load the scene as a level: into the game world, after the profile's start-up loading");
    app.add_option("--profile", profileName, "With --world: phone (default) or tablet");
    app.add_option("--steer", steers,
                   "With --world: left|right:FROM-TO holds that side's zone over the frames");
    app.add_option("--tilt", tilts,
                   "With --world: X:FRAME, an accelerometer reading of X g after FRAME frames");
    app.add_option("--seed", options.seed, "Seed of the random source (default 0)");
    app.add_option("--save-dir", options.saveDir,
                   "With --world: folder of the settings and ghosts (default: a fresh one, removed afterwards)");
    CLI11_PARSE(app, argc, argv);
    // runInspection decides by start whether a plain field runs, so without this --frames 30 alone
    // would run nothing.
    if (options.frames > 0) options.start = true;

    // Stops at the first option with a bad text, so one message is printed even if several are
    // wrong.
    if (!parseEach(touches, parseTouch, "--touch PHASE:X:Y:FRAME", options.touches) ||
        !parseEach(prefabs, parsePrefab, "--prefab NAME:X:Y:FRAME", options.prefabs) ||
        !parseEach(steers, parseSteer, "--steer left|right:FROM-TO", options.steers) ||
        !parseEach(tilts, parseTilt, "--tilt X:FRAME", options.tilts))
        return 2;
    // Checked even without --world, because the profile's design size also sets the headless view
    // for a plain field.
    if (!inspect::parseLevelProfile(profileName, options.profile)) {
        std::cerr << "wumpo-inspect: --profile phone|tablet expected, not " << profileName << "\n";
        return 2;
    }

    // Log lines are collected for the document's "log" array instead, and the JSON goes to stdout
    // on its own.
    engine::setLogToStderr(false);
    std::cout << runInspection(options).dump(2) << "\n";
    return 0;
}
