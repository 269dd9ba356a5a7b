// Single-player play as the player sees it: the first launch's tutorial already seen, the
// bot's thrower aiming at heads and throwing, and a field kept full (three archers, a runner
// and a caster, each replaced once it is gone). Times the step without drawing over 6000
// steps, then the drawing of play frames with the software renderer, each set against the
// same frame's draws replayed as plain blits, at 1280x720, at 1920x1080 and on a crowded
// field of 16 archers. Last, what pooled archers add to a step of three live ones.
//   play update: median X ms, p99 Y ms (6000 steps)
//   play draw WxH: median X ms, p99 Y ms, blit replay Z ms, ratio R
//   crowded draw 1280x720 (16 archers): ...
//   pooled archers: step with 3 live X ms, with 64 more in the pool Y ms (+P %)
// Named parts run alone: update, 720, 1080, crowded, pooled (all when none is named).
// BENCH_SCREENSHOT=prefix saves each timed frame as prefix-<name>.png.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/Scenes.h"
#include "characters/CharRun.h"
#include "characters/Character.h"
#include "characters/MagicControl.h"
#include "config/GameConfig.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "session/GameManager.h"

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

// The game records analytics to a file in its data folder; the bench's go to a scratch folder,
// removed at exit.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-analytics-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

std::string AnalyticsFile() {
    static const ScratchFolder folder;
    return folder.path.empty() ? "/dev/null" : folder.path + "/analytics.jsonl";
}

struct Field {
    int archers = 3;
    bool runner = true, caster = true;
    bool mortal = true;  // enemies die of their wounds (else they take every spear)
};

// One game on a fresh save whose first launch is behind it, at one screen size.
class Play {
  public:
    Play(int width, int height, Field field) : field_(field) {
        context_.emplace(EngineContext::Setup{.store = &store_,
                                              .ads = &ads_,
                                              .analytics = &analytics_,
                                              .seed = 5,
                                              .screenWidth = width,
                                              .screenHeight = height});
        RegisterGameContent();
        engine_.Init({true, width, height, "bench"});
        {
            World firstLaunch;  // stores the first launch's defaults and sees the tutorial
            firstLaunch.LoadScene("SinglePlayer");
            firstLaunch.Step();
        }
        world_ = std::make_unique<World>();
        world_->LoadScene("SinglePlayer");
        world_->Step();
        gm_ = GameManager::Instance();
        gm_->Play();
        gm_->spear->isImortal = true;  // arrows that reach the thrower vanish: play goes on
    }
    ~Play() { world_.reset(); }

    World& world() { return *world_; }
    Engine& engine() { return engine_; }
    ObjectPool& pool() { return *world_->FindPool(GameConfig::TextPool); }

    // The bot's finger, the field topped up, then the step (timed when asked).
    double Step(bool throwing = true) {
        if (throwing) bot_.BeforeStep();
        KeepTheFieldFull();
        const auto t0 = Clock::now();
        world_->Step();
        Input::EndStep();
        return Millis(Clock::now() - t0);
    }

  private:
    void KeepTheFieldFull() {
        GameManager& gm = *gm_;
        gm.mIsHaveBoss = true;  // the game's own spawning stays off: this field is the bench's
        if (!gm.spear->Alive() || gm.gameState != GAME_STATE::PLAYING) gm.Rivive();
        std::erase_if(gm.lstEnemy, [](const Ref<CharacterBase>& e) { return !e; });
        int runners = 0, casters = 0;
        for (const auto& e : gm.lstEnemy) {
            runners += dynamic_cast<CharRun*>(e.get()) != nullptr;
            casters += dynamic_cast<MagicControl*>(e.get()) != nullptr;
        }
        archers_.resize(size_t(field_.archers));
        // A slot takes its next archer once the last one's body has fallen off the screen
        // and gone home: a new tile at once under a falling body would catch it, and each
        // body after it, into a pile that takes the spears and weighs on every step.
        for (size_t slot = 0; slot < archers_.size(); ++slot)
            if (!archers_[slot]) SpawnArcher(int(slot));
        if (field_.runner && runners == 0) SpawnRunner();
        if (field_.caster && casters == 0) SpawnCaster();
    }

    void Hardy(CharacterBase& enemy) {
        if (!field_.mortal) enemy.lifeCur = enemy.life = 1000;
        gm_->lstEnemy.push_back(Ref<CharacterBase>(&enemy));
    }

    void SpawnArcher(int slot) {
        GameObject* o = pool().Spawn(GameConfig::TextArchers);
        // Each row higher and a tile's width further right than the one before, so that a
        // body falling from its tile misses the tiles below. A crowded field's further
        // columns stand beside their row.
        const int row = slot % 4, column = slot / 4;
        o->transform().SetPosition({0.6f + 1.8f * row + 0.45f * column, -0.8f + 1.1f * row, 0});
        auto* archer = o->GetComponent<Character>();
        archer->Init(CHAR_TYPE::ENEMY);
        archer->SetHardMode(30, 1.5f);
        archers_[size_t(slot)] = archer;
        Hardy(*archer);
    }

    void SpawnRunner() {
        GameObject* o = pool().Spawn(GameConfig::TextTanker);
        o->transform().SetPosition(
            {GameManager::screenSzie().x, gm_->spear->transform().position().y - 0.3f, 0});
        auto* runner = o->GetComponent<CharRun>();
        runner->Init();
        Hardy(*runner);
    }

    void SpawnCaster() {
        GameManager& gm = *gm_;
        if (gm.arrayPositionMagic.empty()) return;
        GameObject* station = gm.arrayPositionMagic.front();
        gm.arrayPositionMagic.erase(gm.arrayPositionMagic.begin());
        gm.arrPosMagicUse.push_back(station);
        auto* caster = pool().Spawn(GameConfig::TextMagic)->GetComponent<MagicControl>();
        caster->type = TYPE_ARROW::Freeze;
        caster->Init(station);
        Hardy(*caster);
    }

    MemoryStore store_;
    ScriptedAds ads_{false};
    JsonLinesAnalytics analytics_{AnalyticsFile()};
    std::optional<EngineContext> context_;
    Engine engine_;
    std::unique_ptr<World> world_;
    GameManager* gm_ = nullptr;
    std::vector<Ref<Character>> archers_;  // by place on the field
    AutoPlayer bot_;
    Field field_;
};

// Draws `frames` play frames, stepping between them; each is drawn again as blits. The step
// leaves the caches cold for whatever draws next, so the two take turns at coming first: on
// every other frame the replay goes first, replaying the frame before (one step older).
void TimeDrawing(Play& play, const std::string& label, const std::string& shotName) {
    const int frames = 500;
    std::vector<double> draw, replay;
    auto timed = [](auto&& drawing) {
        const auto t0 = Clock::now();
        drawing();
        return Millis(Clock::now() - t0);
    };
    auto render = [&] { draw.push_back(timed([&] { play.engine().Render(play.world()); })); };
    auto replayed = [&] { replay.push_back(timed([&] { play.engine().ReplayAsBlits(); })); };
    for (int i = 0; i < frames; ++i) {
        play.Step();
        if (i % 2 == 0) {
            render();
            replayed();
        } else {
            replayed();
            render();
        }
    }
    if (const char* shot = std::getenv("BENCH_SCREENSHOT")) {
        play.engine().Render(play.world());  // the last timed frame again, over its replay
        play.engine().SaveScreenshot(std::string(shot) + "-" + shotName + ".png");
    }
    std::printf("%s: median %.3f ms, p99 %.3f ms, blit replay %.3f ms, ratio %.2f\n", label.c_str(),
                Median(draw), P99(draw), Median(replay), Median(draw) / Median(replay));
    std::fflush(stdout);
}

void PlayAt(int width, int height, bool timeUpdate, bool timeDrawing) {
    Play play(width, height, {});
    for (int i = 0; i < 600; ++i) play.Step();  // the field fills and the first spears fly
    if (timeUpdate) {
        const int steps = 6000;
        std::vector<double> update;
        update.reserve(steps);
        for (int i = 0; i < steps; ++i) update.push_back(play.Step());
        std::printf("play update: median %.3f ms, p99 %.3f ms (%d steps)\n", Median(update),
                    P99(update), steps);
    }
    if (!timeDrawing) return;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    TimeDrawing(play, "play draw " + size, "play-" + size);
}

void Crowded() {
    Play play(1280, 720, {.archers = 16});
    for (int i = 0; i < 600; ++i) play.Step();
    TimeDrawing(play, "crowded draw 1280x720 (16 archers)", "crowded-1280x720");
}

// The median step of three live archers that never fall, with `pooled` more archers
// waiting in the pool; no throwing, so every round steps the same field.
double StepWithPooled(int pooled) {
    Play play(1280, 720, {.runner = false, .caster = false, .mortal = false});
    if (pooled > 0) play.pool().Prewarm(GameConfig::TextArchers, pooled + 3);
    for (int i = 0; i < 300; ++i) play.Step(false);
    std::vector<double> steps;
    for (int i = 0; i < 2000; ++i) steps.push_back(play.Step(false));
    return Median(steps);
}

void Pooled() {
    // Rounds in turns, so that a busy moment of the machine falls on both alike.
    std::vector<double> bare, pooled;
    for (int round = 0; round < 5; ++round) {
        bare.push_back(StepWithPooled(0));
        pooled.push_back(StepWithPooled(64));
    }
    const double a = Median(bare), b = Median(pooled);
    std::printf(
        "pooled archers: step with 3 live %.4f ms, with 64 more in the pool %.4f ms "
        "(%+.1f %%)\n",
        a, b, (b / a - 1) * 100);
}
}  // namespace

int main(int argc, char** argv) {
    Log::SetStderrLevel(LogLevel::Error);
    // Named parts run alone (for a profile of one of them): update, 720, 1080, crowded, pooled.
    const std::vector<std::string> parts(argv + 1, argv + argc);
    auto runs = [&parts](const char* part) {
        return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
    };
    if (runs("update") || runs("720")) PlayAt(1280, 720, runs("update"), runs("720"));
    if (runs("1080")) PlayAt(1920, 1080, false, true);
    if (runs("crowded")) Crowded();
    if (runs("pooled")) Pooled();
    return 0;
}
