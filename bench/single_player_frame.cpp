// A busy single-player frame: three archers shooting, a runner charging, a caster throwing
// magic balls, ten spears stuck in the archers, a burning effect and the thrower aiming.
// Times the frame's update without drawing, then the drawing alone with the software
// renderer, and prints the median and 99th percentile of each; the drawing is set against
// the same frame's draws replayed as plain blits.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/Scenes.h"
#include "characters/CharRun.h"
#include "characters/Character.h"
#include "characters/MagicControl.h"
#include "config/GameConfig.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "player/SpearControl.h"
#include "session/GameManager.h"
#include "world/LandControl.h"

namespace {
using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double P99(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

CharRun* gRunner = nullptr;

// Keeps the fight going: the runner charges again from the right edge before it reaches the
// thrower (with its tile), and a thrower struck down by a magic ball stands up again.
void KeepTheFightGoing(GameManager& gm) {
    const float x = gRunner->transform().position().x;
    if (x < -2) {
        const Vec3 back{GameManager::screenSzie.x - x, 0, 0};
        gRunner->transform().Translate(back);
        if (LandControl* land = gRunner->carried.land.get()) land->transform().Translate(back);
    }
    if (!gm.spear->IsAlive() || gm.gameState != GAME_STATE::PLAYING) gm.Rivive();
}

// Three archers on the field, ten spears stuck in them, one of them burning.
void MakeItBusy(World& world, GameManager& gm) {
    ObjectPool* pool = world.FindPool(GameConfig::TextPool);
    std::vector<Character*> archers;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = pool->Spawn(GameConfig::TextArchers);
        o->transform().SetPosition({1.5f + 2.5f * i, -0.5f + 1.2f * i, 0});
        auto* archer = o->GetComponent<Character>();
        archer->Init(CHAR_TYPE::ENEMY);
        archer->SetHardMode(30, 1.5f);
        archer->isImortal = false;
        archer->lifeCur = archer->life = 1000;  // they take the spears and keep shooting
        gm.lstEnemy.push_back(archer);
        archers.push_back(archer);
    }
    for (int i = 0; i < 10; ++i) {
        Character* target = archers[i % 3];
        GameObject* part = i % 2 ? target->body : target->leftLeg;
        GameObject* o =
            pool->Spawn(GameConfig::TextSpear, part->transform().position(), Quat(1, 0, 0, 0));
        auto* spear = o->GetComponent<SpearControl>();
        spear->Init(nullptr, CHAR_TYPE::PLAYER, TYPE_ARROW::Default, nullptr);
        spear->isReleaseBow = spear->isCollision = true;
        o->transform().SetParent(&part->transform());
        spear->SetCollider(part->transform(), false);
        target->carried.TakeProjectile(*spear);
    }
    if (archers[0]->effectFire) archers[0]->effectFire->SetActive(true);

    GameObject* r = pool->Spawn(GameConfig::TextTanker);
    r->transform().SetPosition(
        {GameManager::screenSzie.x, gm.spear->transform().position().y - 0.3f, 0});
    auto* runner = r->GetComponent<CharRun>();
    runner->Init();
    runner->lifeCur = runner->life = 1000;
    gRunner = runner;
    gm.lstEnemy.push_back(runner);

    GameObject* station = gm.arrayPositionMagic.front();
    gm.arrayPositionMagic.erase(gm.arrayPositionMagic.begin());
    gm.arrPosMagicUse.push_back(station);
    auto* caster = pool->Spawn(GameConfig::TextMagic)->GetComponent<MagicControl>();
    caster->type = TYPE_ARROW::Freeze;
    caster->Init(station);
    caster->lifeCur = caster->life = 1000;
    gm.lstEnemy.push_back(caster);
}
}  // namespace

int main() {
    Log::SetStderrLevel(LogLevel::Error);
    MemoryStore store;
    Prefs::Install(&store);
    ScriptedAds ads(false);
    Ads::Install(&ads);
    Random::Seed(5);
    RegisterGameContent();

    Engine engine;
    if (!engine.Init({true, 1280, 720, "bench"})) return 1;
    World world;
    world.LoadScene("SinglePlayer");
    world.Step();
    GameManager& gm = *GameManager::Instance();
    gm.Play();
    gm.mIsHaveBoss = true;       // no further spawns: the field stays as set up
    gm.spear->isImortal = true;  // arrows that reach the thrower vanish: the run goes on
    MakeItBusy(world, gm);
    // The thrower keeps a finger down, aiming, as the player does most of the time.
    Camera* cam = Camera::main();
    const Vec3 hand = gm.spear->transform().position() + Vec3(1.5f, 0.5f, 0);
    Input::PointerDown(cam->WorldToScreenPoint(hand));
    for (int i = 0; i < 120; ++i) {
        KeepTheFightGoing(gm);
        Input::PointerMove(cam->WorldToScreenPoint(hand - Vec3(1.5f + 0.01f * (i % 7), 1.0f, 0)));
        world.Step();
        Input::EndStep();
    }

    const int frames = 2000;
    std::vector<double> update, draw;
    update.reserve(frames);
    draw.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        Input::PointerMove(cam->WorldToScreenPoint(hand - Vec3(1.5f + 0.01f * (i % 7), 1.0f, 0)));
        KeepTheFightGoing(gm);
        auto t0 = Clock::now();
        world.Step();
        Input::EndStep();
        update.push_back(Millis(Clock::now() - t0));
    }
    // Each drawn frame is drawn again as plain blits of the same pictures at the same places:
    // the ratio is what our drawing costs over the pixels themselves.
    std::vector<double> replay;
    replay.reserve(frames / 4);
    for (int i = 0; i < frames / 4; ++i) {
        auto t0 = Clock::now();
        engine.Render(world);
        auto t1 = Clock::now();
        engine.ReplayAsBlits();
        replay.push_back(Millis(Clock::now() - t1));
        draw.push_back(Millis(t1 - t0));
    }
    engine.Render(world);
    if (const char* shot = std::getenv("BENCH_SCREENSHOT")) engine.SaveScreenshot(shot);
    std::printf("frame update: median %.3f ms, p99 %.3f ms\n", Median(update), P99(update));
    std::printf("frame draw: median %.3f ms, p99 %.3f ms, blit replay %.3f ms, ratio %.2f\n",
                Median(draw), P99(draw), Median(replay), Median(draw) / Median(replay));
    std::printf("(enemies on the field %zu, stuck spears 10, physics bodies %d)\n",
                gm.lstEnemy.size(), PhysicsWorld::Of(world).bodyCount());
    Ads::Install(nullptr);
    return 0;
}
