// Spawns and returns 10 000 pooled objects every frame and counts heap allocations per frame
// once the pool is warm (the target is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Pool.h"
#include "platform/World.h"

// Counting every allocation means replacing the global operators; GCC cannot see that the
// pair matches.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> gAllocations{0};

struct Spin : Component {
    void OnUpdate() override { transform().SetLocalEulerAngles({0, 0, float(world().time.time)}); }
};
}  // namespace

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

static void BM_SpawnAndReturn10000PerFrame(benchmark::State& state) {
    const int count = 10000;
    Prefabs::Register("BenchSpear", [](GameObject& o) {
        o.tag = "arrow";
        o.AddComponent<SpriteRenderer>();
        o.AddComponent<Spin>();
    });
    World world;
    ObjectPool& pool = world.CreateObject("Pool").AddComponent<ObjectPool>();
    std::vector<GameObject*> live;
    live.reserve(count);
    auto frame = [&] {
        for (int i = 0; i < count; ++i)
            live.push_back(pool.Spawn("BenchSpear", {i * 0.001f, 0, 0}, Quat(1, 0, 0, 0)));
        world.Step();
        for (GameObject* o : live) pool.Despawn(*o);
        live.clear();
        world.Step();
    };
    for (int i = 0; i < 3; ++i) frame();  // warm-up: the pool grows to its working size

    long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    double perFrame = double(gAllocations.load() - before) / double(frames);
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["objects"] = double(world.objectCount());
}
BENCHMARK(BM_SpawnAndReturn10000PerFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
