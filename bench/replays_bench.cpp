// Every shipped replay played as the game plays it, on the high-density
// phone (960 x 640) and the high-density tablet (2048 x 1536): a frame is the
// game's update and the software renderer drawing it at the device's pixels.
// A replay recorded on the phone is mapped to the tablet's design by the
// replay player, as `wumpo --replay ... --profile` does. The level's first
// frame (its loading) is left out: the level start has a budget of its own.
//
// - Replay/<profile>/<level>: counters "p99_ms" (the slowest 1 % of frames
//   start there), "max_ms", "frames", "won" (1 when the level ended
//   complete), "p99_ratio" = p99 / 16.7 ms, "max_ratio" = max / 25 ms and
//   "budget_ratio", the larger of the two. "p99_cpu_ms" and "max_cpu_ms" are
//   the same figures in the processor time of the thread that runs the
//   frames, which other programs on a loaded machine disturb far less (work
//   the frame hands to other threads and does not wait for is not in it).
//   WUMPO_BENCH_SLOW_MS=N lists every frame slower than N ms on stderr.
// - AllReplays/<profile> (after the replays of that profile ran): the worst
//   of each counter over them, "replays" run and "won" among them.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/GameKeys.h"
#include "app/HeadlessGame.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "app/RunningScene.h"
#include "app/XBAppDelegate.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Viewport.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBScenario.h"

namespace {

constexpr double kSlowestPercentBudgetMs = 16.7, kFrameBudgetMs = 25;

struct Profile {
    const char* name;
    engine::DeviceProfile device;
};

const Profile kProfiles[] = {{"phone-hd", {{960, 640}, 326}}, {"tablet-hd", {{2048, 1536}, 264}}};

struct Result {
    double p99Ms = 0, maxMs = 0, p99CpuMs = 0, maxCpuMs = 0;
    bool won = false;
};

// Milliseconds of processor time this thread has used.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

double slowestFrame(const std::vector<double>& frameMs) {
    return frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
}

// Frames slower than WUMPO_BENCH_SLOW_MS, when set, to find what makes them slow.
void listSlowFrame(std::size_t frame, double ms, double cpuMs) {
    static const char* threshold = getenv("WUMPO_BENCH_SLOW_MS");
    if (threshold && ms > atof(threshold))
        fprintf(stderr, "slow frame %zu: %.1f ms (%.1f ms processor)\n", frame, ms, cpuMs);
}

// What each profile's replays measured, for its summary.
std::map<std::string, std::vector<Result>>& results() {
    static std::map<std::string, std::vector<Result>> measured;
    return measured;
}

std::filesystem::path replayFolder() { return bench::shippedData().parent_path() / "content" / "replays"; }

// The frame at or above which the slowest 1 % of `frameMs` lie.
double slowestPercent(std::vector<double> frameMs) {
    if (frameMs.empty()) return 0;
    std::sort(frameMs.begin(), frameMs.end());
    std::size_t index = frameMs.size() - 1 - frameMs.size() / 100;
    return frameMs[index];
}

bool levelWon() {
    vorn::XBGameWorld* world = app::runningWorld();
    vorn::XBScenario* scenario = world ? world->getScenario() : nullptr;
    return scenario && scenario->getOutcome() == vorn::XBScenario::Outcome::Complete &&
           world->getBlobsCollected() == world->getTotalBlobs();
}

void setCounters(benchmark::State& state, const Result& result) {
    state.counters["p99_ms"] = result.p99Ms;
    state.counters["max_ms"] = result.maxMs;
    state.counters["p99_ratio"] = result.p99Ms / kSlowestPercentBudgetMs;
    state.counters["max_ratio"] = result.maxMs / kFrameBudgetMs;
    state.counters["budget_ratio"] =
        std::max(result.p99Ms / kSlowestPercentBudgetMs, result.maxMs / kFrameBudgetMs);
    state.counters["p99_cpu_ms"] = result.p99CpuMs;
    state.counters["max_cpu_ms"] = result.maxCpuMs;
}

void PlayReplay(benchmark::State& state, const Profile& profile, const std::filesystem::path& file) {
    engine::setLogToStderr(false);
    engine::FileUtils::shared().setResourceRoot(bench::shippedData().string());
    std::string error;
    std::optional<app::Replay> replay = app::parseReplay(engine::FileUtils::readFile(file.string()), error);
    if (!replay || replay->level == "-") {
        state.SkipWithError(("not a level's replay: " + error).c_str());
        return;
    }
    Result result;
    std::vector<double> frameMs, frameCpuMs;
    for (auto _ : state) {
        bench::TemporaryFolder folder("wumpo-replays-bench");
        app::HeadlessGame game(profile.device, replay->dt, folder.path(), std::to_string(replay->seed));
        app::ReplayPlayer player(*replay, [] { app::pressBack(); });
        game.startLevel(std::stoul(replay->level));
        engine::Size frame = profile.device.frame;
        auto surface = engine::OffscreenSurface::create(int(frame.width), int(frame.height));
        if (!surface) {
            state.SkipWithError("no offscreen surface");
            return;
        }
        engine::SdlRenderer renderer(surface->renderer());
        engine::Viewport viewport =
            engine::Viewport::fixedHeight(frame, engine::Director::shared().getWinSize());
        frameMs.clear();
        frameCpuMs.clear();
        for (bool loading = true; !player.isOver(); loading = false) {
            player.beforeFrame();
            bench::Clock::time_point start = bench::Clock::now();
            double cpuStart = threadCpuMs();
            game.runner().step();
            renderer.drawFrame(game.runner().renderQueue(), viewport, engine::kClearColor);
            SDL_RenderFlush(surface->renderer());
            if (loading) continue;
            frameMs.push_back(bench::millisecondsSince(start));
            frameCpuMs.push_back(threadCpuMs() - cpuStart);
            listSlowFrame(frameMs.size(), frameMs.back(), frameCpuMs.back());
        }
        result.p99Ms = slowestPercent(frameMs);
        result.maxMs = slowestFrame(frameMs);
        result.p99CpuMs = slowestPercent(frameCpuMs);
        result.maxCpuMs = slowestFrame(frameCpuMs);
        result.won = levelWon();
    }
    results()[profile.name].push_back(result);
    setCounters(state, result);
    state.counters["frames"] = double(frameMs.size());
    state.counters["won"] = result.won ? 1 : 0;
}

void Summary(benchmark::State& state, const Profile& profile) {
    for (auto _ : state) {
    }
    const std::vector<Result>& played = results()[profile.name];
    if (played.empty()) {
        state.SkipWithError("none of this profile's replays ran");
        return;
    }
    Result worst;
    int won = 0;
    for (const Result& result : played) {
        worst.p99Ms = std::max(worst.p99Ms, result.p99Ms);
        worst.maxMs = std::max(worst.maxMs, result.maxMs);
        worst.p99CpuMs = std::max(worst.p99CpuMs, result.p99CpuMs);
        worst.maxCpuMs = std::max(worst.maxCpuMs, result.maxCpuMs);
        won += result.won ? 1 : 0;
    }
    setCounters(state, worst);
    state.counters["replays"] = double(played.size());
    state.counters["won"] = won;
}

// One benchmark per profile and replay, so that a filter picks a few, then
// each profile's summary.
int registerReplays() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(replayFolder()))
        if (entry.path().extension() == ".replay") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const Profile& profile : kProfiles) {
        for (const std::filesystem::path& file : files)
            benchmark::RegisterBenchmark(
                ("Replay/" + std::string(profile.name) + "/" + file.stem().string()).c_str(),
                [&profile, file](benchmark::State& state) { PlayReplay(state, profile, file); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("AllReplays/" + std::string(profile.name)).c_str(),
                                     [&profile](benchmark::State& state) { Summary(state, profile); })
            ->Iterations(1);
    }
    return 0;
}

const int registered = registerReplays();

} // namespace

BENCHMARK_MAIN();
