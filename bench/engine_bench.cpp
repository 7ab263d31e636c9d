// The engine's per-frame costs for big trees: stepping the actions of
// 10,000 moving nodes (with the scheduler's own walk), and walking a tree of
// 10,000 nodes without drawing. Each reports its time per node and that
// time over its budget (1 µs and 0.5 µs): a budget_ratio below 1 is within it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr int kNodes = 10000;

// Times the loop itself, so the counters are plain numbers.
template <class Frame> void runPerNode(benchmark::State& state, double budgetNanoseconds, Frame frame) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frame();
    std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    double perNode = elapsed.count() / (static_cast<double>(state.iterations()) * kNodes);
    state.counters["ns_per_node"] = perNode;
    state.counters["budget_ratio"] = perNode / budgetNanoseconds;
}

Scene* runningScene(Headless& headless) {
    Scene* scene = Scene::create();
    headless.director().runWithScene(scene);
    headless.step(1);
    return scene;
}

void BM_ActionsOf10000MovingNodes(benchmark::State& state) {
    Headless headless;
    Scene* scene = runningScene(headless);
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 480), static_cast<float>(i % 320));
        scene->addChild(node);
        node->runAction(RepeatForever::create(MoveBy::create(1.5f, Point(40, -20))));
    }
    AutoreleasePool::shared().drain();
    Director& director = headless.director();
    const float dt = 1.0f / 60;
    runPerNode(state, 1000, [&] {
        director.getScheduler()->update(dt);
        director.getActionManager()->update(dt);
    });
    benchmark::DoNotOptimize(scene->getChildren().back()->getPosition());
}
BENCHMARK(BM_ActionsOf10000MovingNodes)->Unit(benchmark::kMicrosecond);

// 100 groups of 99 leaves plus the groups: 10,000 nodes below the scene.
void BM_Visit10000Nodes(benchmark::State& state) {
    Headless headless;
    Scene* scene = runningScene(headless);
    for (int g = 0; g < 100; ++g) {
        Node* group = Node::create();
        group->setPosition(static_cast<float>(g * 4), 10);
        group->setRotation(static_cast<float>(g));
        scene->addChild(group, g % 3);
        for (int i = 0; i < 99; ++i) {
            Node* leaf = Node::create();
            leaf->setContentSize(Size(8, 8));
            leaf->setAnchorPoint(Point(0.5f, 0.5f));
            leaf->setPosition(static_cast<float>(i), static_cast<float>(i % 7));
            leaf->setScale(1.5f);
            group->addChild(leaf, i % 5);
        }
    }
    AutoreleasePool::shared().drain();
    runPerNode(state, 500, [&] {
        scene->visit(nullptr);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_Visit10000Nodes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
