// Building the animations of a large atlas: 10,000 frames in 500 animations
// of 20 frames, with a DX entry of 20 points for each animation, judged
// against a budget of 50 ms a build ("ms_per_build", "budget_ratio" =
// ms_per_build / 50 ms). A build is loading an atlas whose frames are
// already in the frame cache: its keys, the sort, the grouping and every
// frame's DX pair. "ms_first_load" is loading it from disk again (reading the
// plist, making its 10,000 sprite frames, then the build): what a loading
// scene pays for such an atlas, also against the budget ("first_load_ratio").
// "ms_parse_only" is reading the plist into engine values alone, for reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tinyxml2.h>

#include "BenchSupport.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "vorn/assets/XBAssetsCache.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAnimations = 500;
constexpr int kFramesPerAnimation = 20;
constexpr double kBudgetMs = 50;

// Appends piece by piece: GCC 12 misreads literal + std::string chains (-Wrestrict).
void append(std::string& out, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts)
        out.append(part);
}

std::string frameNumber(int frame) {
    std::string digits = std::to_string(frame);
    return std::string(4 - digits.size(), '0') + digits;
}

// Frames listed in a scrambled order, so the sort has work to do.
std::string atlasPlist() {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                      "<key>frames</key>\n<dict>\n";
    const int total = kAnimations * kFramesPerAnimation;
    for (int i = 0; i < total; ++i) {
        int scrambled = static_cast<int>((static_cast<long long>(i) * 7919) % total);
        int animation = scrambled / kFramesPerAnimation, frame = scrambled % kFramesPerAnimation;
        append(out, {"<key>asset", std::to_string(animation / 4), "_anim", std::to_string(animation % 4), "_",
                     frameNumber(frame), "</key>\n<dict>\n<key>frame</key><string>{{",
                     std::to_string(scrambled % 64), ",", std::to_string(scrambled / 64 % 64),
                     "},{1,1}}</string>\n<key>offset</key><string>{0,0}</string>\n"
                     "<key>rotated</key><false/>\n<key>sourceSize</key><string>{1,1}</string>\n</dict>\n"});
    }
    return out + "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
                 "<key>textureFileName</key><string>big.png</string>\n</dict>\n</dict>\n</plist>\n";
}

std::string dxFile() {
    std::string out = "<assets>\n";
    for (int asset = 0; asset < kAnimations / 4; ++asset) {
        append(out, {"<as n=\"asset", std::to_string(asset), "\" m=\"1\">\n"});
        for (int animation = 0; animation < 4; ++animation) {
            out += "<d type=\"array\" subtype=\"point\">";
            for (int frame = 0; frame < kFramesPerAnimation; ++frame)
                append(out, {frame ? "|-500," : "-500,", std::to_string(frame * 10)});
            out += "</d>\n";
        }
        out += "</as>\n";
    }
    return out + "</assets>\n";
}

// A 64 x 64 texture as an uncompressed PVR v3 file: no encoder needed.
std::string texture() {
    std::string out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>(v >> (8 * i)));
    };
    for (std::uint32_t v : {0x03525650u, 0u, 0x61626772u, 0x08080808u, 0u, 0u, 64u, 64u, 1u, 1u, 1u, 1u, 0u})
        put32(v);
    return out + std::string(64 * 64 * 4, '\x7f');
}

class AtlasFolder {
  public:
    AtlasFolder() : path_(fs::temp_directory_path() / ("wumpo_assets_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
        std::ofstream(path_ / "big.plist") << atlasPlist();
        std::ofstream(path_ / "assets.xml") << dxFile();
        std::ofstream(path_ / "big.png", std::ios::binary) << texture();
        engine::FileUtils::shared().setSearchPaths({path_.string()});
    }
    ~AtlasFolder() {
        engine::FileUtils::shared().reset();
        fs::remove_all(path_);
    }

  private:
    fs::path path_;
};

double millisecondsOf(void (*work)()) {
    auto start = bench::Clock::now();
    work();
    return bench::millisecondsSince(start);
}

void BM_BuildAnimationsOfLargeAtlas(benchmark::State& state) {
    engine::setLogToStderr(false);
    AtlasFolder folder;
    vorn::XBAssetsCache* cache = vorn::XBAssetsCache::sharedAssetsCache();
    cache->loadAnimationsDX("assets.xml");
    cache->loadAnimationsFromFile("big.plist"); // frames enter the frame cache once
    engine::AutoreleasePool::shared().drain();
    double buildMs = 0, firstLoadMs = 0, parseMs = 0, xmlMs = 0;
    for (auto _ : state) {
        buildMs += millisecondsOf(
            [] { vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFile("big.plist"); });
        state.PauseTiming();
        engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("big.plist");
        firstLoadMs += millisecondsOf(
            [] { vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFile("big.plist"); });
        parseMs +=
            millisecondsOf([] { benchmark::DoNotOptimize(engine::dictionaryFromPlistFile("big.plist")); });
        xmlMs += millisecondsOf([] {
            std::string bytes = engine::FileUtils::shared().getFileData("big.plist");
            tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
            benchmark::DoNotOptimize(doc.Parse(bytes.data(), bytes.size()));
        });
        engine::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    double iterations = static_cast<double>(state.iterations());
    state.counters["animations"] = static_cast<double>(engine::AnimationCache::shared().animationCount());
    state.counters["ms_per_build"] = buildMs / iterations;
    state.counters["ms_first_load"] = firstLoadMs / iterations;
    state.counters["ms_parse_only"] = parseMs / iterations;
    state.counters["ms_tinyxml2_only"] = xmlMs / iterations;
    state.counters["budget_ratio"] = buildMs / iterations / kBudgetMs;
    state.counters["first_load_ratio"] = firstLoadMs / iterations / kBudgetMs;
    cache->reset();
    engine::AnimationCache::shared().removeAllAnimations();
    engine::SpriteFrameCache::shared().removeAllSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
    engine::AutoreleasePool::shared().drain();
}
BENCHMARK(BM_BuildAnimationsOfLargeAtlas)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
