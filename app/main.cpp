/*
 * Runs the game from the command line, in a window or headless. main reads the options, loads a
 * replay if one is named and settles the device; it then tries runInWindow and falls back to
 * runHeadless when there is no display. Both drive the same Run object, which supplies the level
 * and seed, feeds replayed input before each frame, updates the report after it, decides when to
 * stop and writes the files at the end. Run::start must follow the launch of the game, since it
 * may enter a level and records the seed the game really used.
 */
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/DataFolder.h"
#include "app/GameKeys.h"
#include "app/HeadlessGame.h"
#include "app/LevelStart.h"
#include "app/Replay.h"
#include "app/ReplayInput.h"
#include "app/ReplayRecorder.h"
#include "app/XBAppDelegate.h"
#include "app/bridge/XBDesktopHost.h"
#include "app/report/RunReport.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Headless.h"
#include "engine/platform/LargeBlocks.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/Window.h"
#include "engine/store/UserDefaults.h"
#ifdef __EMSCRIPTEN__
#include "web/BrowserStorage.h"
#endif

namespace {

const engine::Size kDefaultWindow(960, 640);
// Headless without --profile: the high-density phone.
const engine::DeviceProfile kHeadlessDevice = engine::kPhoneProfile;
// At 1/60 s a frame this is 3 seconds of play.
constexpr unsigned kDefaultHeadlessFrames = 180;

// CLI11 writes into these fields while parsing, and Run keeps a reference to them. An unset
// `frames` means no limit was given, which wantsFrame treats differently from a number.
struct Options {
    bool headless = false;
    std::optional<unsigned> frames;
    std::string screenshot, profileText, windowText, dataFolder, saveFolder;
    std::string reportFile, recordFile, replayFile, soundFile;
    std::string level, seed, rendererText = "auto";
    bool fullscreen = false;
    bool fast = false;
};

// SDL falls back to drivers that draw nowhere when there is no display.
bool onScreen() {
    // Null when no video driver has been initialised, which counts as not on screen.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// A CLI11 check made of one of the launch option readers.
template <class Read> CLI::Validator readBy(Read read, const char* what) {
    // CLI11 takes an empty string from a validator as acceptance and other text as the error to
    // show. The parsed value is dropped here, so the option is read again where it is needed.
    return CLI::Validator(
        [read](std::string& text) {
            std::string error;
            read(text, error);
            return error;
        },
        what);
}

// Writes the WxH@DPI form that --profile accepts, so a recording's header can be parsed again by
// replayDevice: a 960 by 640 frame at 326 dpi gives "960x640@326". Fractions of a pixel are cut
// off.
std::string profileText(const engine::DeviceProfile& device) {
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d@%g", int(device.frame.width), int(device.frame.height),
                  double(device.dpi));
    return text;
}

// The input, the tools and the frame count of one run, whatever its backend.
class Run {
  public:
    explicit Run(const Options& options) : options_(options) {
        if (!options.reportFile.empty()) report_ = std::make_unique<app::RunReport>();
    }

    // The replay's input, if one was given; false when it cannot be read.
    bool loadReplay() {
        if (options_.replayFile.empty()) return true;
        engine::FileRead read =
            engine::FileUtils::readRegularFile(options_.replayFile, engine::kSmallFileLimit);
        // Starts as the read error and is handed to parseReplay only if the read succeeded, so the
        // message below covers either failure.
        std::string error = read.error;
        std::optional<app::Replay> replay;
        if (read.ok()) replay = app::parseReplay(read.bytes, error);
        if (!replay) {
            std::fprintf(stderr, "wumpo: %s: %s\n", options_.replayFile.c_str(), error.c_str());
            return false;
        }
        // The callback captures `this`, so a Run has to stay where it was built; it is passed by
        // reference throughout.
        player_ = std::make_unique<app::ReplayPlayer>(std::move(*replay), [this] { back(); });
        return true;
    }
    // The replay's device, unless the command line names one.
    std::optional<engine::DeviceProfile> replayDevice() const {
        if (!player_) return std::nullopt;
        std::string unused;
        return engine::parseDeviceProfile(player_->replay().profile, unused);
    }

    // The replay's dt, the step its frames were recorded in; 0 without a replay.
    float replayStep() const { return player_ ? player_->replay().dt : 0; }

    // --level, else the replay's level; "" for the intro.
    std::string level() const {
        if (!options_.level.empty() || !player_) return options_.level;
        // "-" is the header's mark for a run that began at the intro; start writes it and it is
        // turned back into "" here.
        return player_->replay().level == "-" ? "" : player_->replay().level;
    }
    // --seed, else the replay's seed; "" for the clock.
    std::string seed() const {
        if (!options_.seed.empty() || !player_) return options_.seed;
        return std::to_string(player_->replay().seed);
    }

    // Once the game has started (its random source seeded with `usedSeed`):
    // the level asked for, if any, and from here on the recording, when
    // asked. False when the level does not exist.
    bool start(const engine::DeviceProfile& device, float dt, std::uint32_t usedSeed) {
        // Leaves before a recorder is made, so a wrong level name produces no recording.
        if (!level().empty() && !app::startLevel(level())) return false;
        if (!options_.recordFile.empty()) {
            app::Replay header;
            header.level = level().empty() ? "-" : level();
            header.profile = profileText(device);
            // The seed in use, not the option: seed() is "" when the clock chose it, and a replay
            // needs the actual number to repeat the run.
            header.seed = usedSeed;
            header.dt = dt;
            recorder_ = std::make_unique<app::ReplayRecorder>(header);
        }
        return true;
    }

    // The one way back for the window's handler, the replay player and the headless input, so a
    // press from any of them is recorded. It is noted before it takes effect, as pressBack may
    // change the scene.
    void back() {
        if (recorder_) recorder_->noteBack();
        app::pressBack();
    }

    // Where a replay's keys and pad go: real events in the window, the same
    // mapping headless.
    void playKeysInWindow() {
        if (!player_ || !player_->hasRawInput()) return;
        windowInput_ = std::make_unique<app::WindowReplayInput>();
        player_->setRawInput([this](const app::ReplayEvent& event) { windowInput_->feed(event); });
    }
    // Reads the Director's window size, so runHeadless calls it only once the game has been built.
    void playKeysHeadless() {
        if (!player_ || !player_->hasRawInput()) return;
        headlessInput_ = std::make_unique<app::HeadlessReplayInput>(engine::Director::shared().getWinSize(),
                                                                    [this] { back(); });
        player_->setRawInput([this](const app::ReplayEvent& event) { headlessInput_->feed(event); });
    }

    void beforeFrame() {
        // The player delivers this frame's events first; endFrame then closes the frame for the
        // input object that received them. The other way round, the events would fall after the
        // frame's end.
        if (player_) player_->beforeFrame();
        if (headlessInput_) headlessInput_->endFrame();
    }
    void afterFrame() {
        if (report_) report_->afterFrame();
    }
    // Whether another frame runs: up to --frames, else to the replay's end.
    bool wantsFrame(unsigned long framesRun, bool untilClosed) const {
        // The first rule that applies decides: quitting, then --frames, then the end of the
        // replay, then the default. With --frames 100 a replay of 300 frames stops after 100, and
        // one of 50 frames keeps running to 100.
        if (engine::Director::shared().isQuitRequested()) return false; // the player quit
        if (options_.frames) return framesRun < *options_.frames;
        if (player_) return !player_->isOver();
        return untilClosed || framesRun < kDefaultHeadlessFrames;
    }

    // Writes what was asked for; false when something could not be written.
    bool finish() {
        bool written = true;
        // The call stands left of && so that it is made even after an earlier failure; the report
        // is still written when the recording could not be saved.
        if (recorder_) written = recorder_->save(options_.recordFile) && written;
        if (report_) written = report_->write(options_.reportFile) && written;
        return written;
    }

  private:
    // Only a reference: the options must outlive the Run, which main ensures by declaring them
    // first.
    const Options& options_;
    std::unique_ptr<app::RunReport> report_;
    std::unique_ptr<app::ReplayRecorder> recorder_;
    std::unique_ptr<app::ReplayPlayer> player_;
    std::unique_ptr<app::WindowReplayInput> windowInput_;
    std::unique_ptr<app::HeadlessReplayInput> headlessInput_;
};

// Returns the process's exit status: 0, or 1 when the sound, the level or an output file fails.
int runHeadless(const Options& options, Run& run, const engine::DeviceProfile& device) {
    const float dt = 1.0f / 60;
    app::HeadlessGame game(device, dt, options.saveFolder, run.seed(), options.soundFile);
    if (!options.soundFile.empty() && !game.runner().mixesSound()) {
        std::fprintf(stderr, "wumpo: the sound cannot be mixed into %s\n", options.soundFile.c_str());
        return 1;
    }
    // The game is built first because its constructor takes the seed text and only then can
    // game.seed() tell which number was used.
    if (!run.start(device, dt, game.seed())) return 1;
    engine::Headless& runner = game.runner();
    run.playKeysHeadless();
    // Tested before each step, so --frames 1 runs exactly one frame.
    while (run.wantsFrame(runner.framesRun(), false)) {
        run.beforeFrame();
        runner.step(1);
        run.afterFrame();
    }
    std::printf("wumpo: ran %lu frames headless\n", runner.framesRun());
    // Done before the screenshot, so a PNG that cannot be saved does not cost the recording or the
    // report.
    bool written = run.finish();
    if (!options.screenshot.empty()) {
        if (!runner.savePng(options.screenshot)) return 1;
        std::printf("wumpo: screenshot saved to %s\n", options.screenshot.c_str());
    }
    return written ? 0 : 1;
}

bool handleKey(SDL_Keycode key) {
    if (key == SDLK_F5) return app::reloadLevel();
    if (key == SDLK_p) return app::togglePause();
    return false;
}

// Returns nullopt when there is no display to open a window on.
std::optional<int> runInWindow(const Options& options, Run& run,
                               std::optional<engine::DeviceProfile> profile) {
    std::string unused;
    std::optional<engine::Size> windowSize = engine::parseFrameSize(options.windowText, unused);
    engine::WindowOptions windowOptions;
    // --window wins, then the profile's frame, then the default. With a 1024x768 profile and no
    // --window the window opens at 1024x768.
    windowOptions.size = windowSize ? *windowSize : profile ? profile->frame : kDefaultWindow;
    windowOptions.fullscreen = options.fullscreen;
    // 0 without a replay. With one, frames advance by the step they were recorded in, so the input
    // meets the same game state; the frame loop below gets the same value.
    windowOptions.fixedStep = run.replayStep();
    windowOptions.unpaced = options.fast;
    // Dereferenced without a test: a bad value has already been refused by the option's check, and
    // the default "auto" must stay a name the reader knows.
    windowOptions.renderer = *engine::parseRendererChoice(options.rendererText, unused);
    std::unique_ptr<engine::Window> window = engine::Window::create(windowOptions);
    // Reached before `run` has started anything, so main can hand the same Run to runHeadless.
    if (!window || !onScreen()) return std::nullopt;
    vorn::XBDesktopHost::install(false);

    // Set before the game is launched below, so that settings and progress are looked up in the
    // chosen folder from the start.
    if (!options.saveFolder.empty()) engine::UserDefaults::shared().setStorageFolder(options.saveFolder);
#ifdef __EMSCRIPTEN__
    engine::UserDefaults::shared().setSavedHook(web::keepSettings);
#endif
    // A profile replaces the real window's values, so start-up can see a tablet while the window
    // has another size.
    engine::DeviceProfile device =
        profile ? *profile : engine::DeviceProfile{window->getFrameSize(), window->getDpi()};
    engine::Device::setProfile(device);
    // The application refers to the window and the window's hooks refer to the application, both
    // by reference to locals here, so both must live as long as frames can run.
    app::XBAppDelegate application([&window](engine::Size design) { window->setDesignResolution(design); });
    window->setApplicationHooks([&application] { application.applicationDidEnterBackground(); },
                                [&application] { application.applicationWillEnterForeground(); });
    window->setFocusHooks(
        [&application] {
            application.applicationDidLoseFocus();
            app::pauseForLostFocus();
        },
        [&application] { application.applicationDidGainFocus(); });
    window->setBackHandler([&run] { run.back(); });
    window->setKeyHandler(handleKey);
    const float dt = 1.0f / 60;
    // launchGame is an argument, so it runs first: the game is launched and returns its seed, and
    // only then does start enter the level and begin recording.
    if (!run.start(device, dt, app::launchGame(application, run.seed()))) return 1;
    run.playKeysInWindow();
    return engine::runFrameLoop(
        [&run, &window] {
            run.beforeFrame();
            bool open = window->runFrame();
            run.afterFrame();
            // The frame count is tested after the frame here, while runHeadless tests it before.
            // afterFrame has already run, so the report also sees the frame in which the window
            // closed.
            return open && run.wantsFrame(engine::Director::shared().getTotalFrames(), true);
        },
        [&run] {
            // Comes before the reset, since anything the report still asks of the Director must be
            // read while it holds its state.
            bool written = run.finish();
            engine::Director::shared().reset();
            return written ? 0 : 1;
        },
        windowOptions.fixedStep);
}

} // namespace

int main(int argc, char** argv) {
    engine::giveLargeBlocksBackWhenFreed();
    CLI::App cli{"Wumpo Zuff: a bouncing hero frees his friends across the forest."};
    Options options;
    CLI::Option* headless =
        cli.add_flag("--headless", options.headless, "Run without a window, in fixed steps of 1/60 s");
    cli.add_option("--frames", options.frames,
                   "Frames to run, then quit (headless default: 180, or to the end of the replay)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", options.screenshot, "Headless: save the last frame as a PNG file");
    cli.add_option(
           "--profile", options.profileText,
           "The device start-up sees: phone (960x640 at 326 dpi), tablet (1024x768 at 132) or WxH@DPI "
           "(default: the window and its display; headless the phone)")
        ->check(readBy(engine::parseDeviceProfile, "PROFILE"));
    cli.add_option("--data", options.dataFolder, "The game's data folder (default: data beside the program)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--save-dir", options.saveFolder,
                   "Folder of the settings and progress (default: $XDG_DATA_HOME/wumpo-zuff)");
    cli.add_option("--window", options.windowText,
                   "Window size WxH in pixels (default: the profile's frame, or 960x640)")
        ->check(readBy(engine::parseFrameSize, "WxH"));
    cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 switches)");
    cli.add_option("--renderer", options.rendererText,
                   "The window's renderer: auto (the graphics card's, unless its OpenGL runs in software), "
                   "software or gpu (default: auto)")
        ->check(readBy(engine::parseRendererChoice, "auto|software|gpu"));
    cli.add_option("--level", options.level,
                   "Start straight in a level: N (the tutorial is 0) or a scene file");
    cli.add_option("--seed", options.seed, "Seed of the random source (default: the clock, or the replay's)")
        ->check(readBy(engine::parseSeed, "SEED"));
    cli.add_option("--report", options.reportFile,
                   "At the end, write a JSON report: the scenes reached, the log, the level, the progress");
    cli.add_option("--record", options.recordFile, "Write the run's input as a replay");
    CLI::Option* replay = cli.add_option("--replay", options.replayFile,
                                         "Play a replay's input (its profile, level and seed unless given)")
                              ->check(CLI::ExistingFile);
    cli.add_flag("--fast", options.fast,
                 "With --replay in a window: each frame follows the last at once instead of at the "
                 "display's pace (the replay plays the same, only sooner)")
        ->needs(replay);
    cli.add_option("--sound", options.soundFile,
                   "Headless: mix the run's sound with SDL_mixer (through SDL's disk audio driver, in step "
                   "with the frames) into a WAV file")
        ->needs(headless);
    // Returns from main by itself on a bad option and after --help, so the code below sees only
    // checked options.
    CLI11_PARSE(cli, argc, argv);

    if (!options.dataFolder.empty()) engine::FileUtils::shared().setResourceRoot(options.dataFolder);
    app::useDataFolderUnlessSet();
    Run run(options);
    // Status 2 marks a replay that could not be read; failures later in the run give 1.
    if (!run.loadReplay()) return 2;
    std::string unused; // the checks above have already turned bad values away
    std::optional<engine::DeviceProfile> profile = engine::parseDeviceProfile(options.profileText, unused);
    // --profile wins over the replay's device. If neither gives one, the window describes itself
    // and a headless run takes the phone.
    if (!profile) profile = run.replayDevice();

    if (!options.headless) {
        if (std::optional<int> status = runInWindow(options, run, profile)) return *status;
        std::printf("wumpo: there is no display to open a window on; running headless instead\n");
    }
    return runHeadless(options, run, profile ? *profile : kHeadlessDevice);
}
