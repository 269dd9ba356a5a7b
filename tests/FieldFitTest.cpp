// The field fits the screen, whatever its shape from 4:3 to 21:9 and when it changes during
// play: the thrower stands whole on the screen, every archer, caster station and tile comes
// inside the view where a spear can reach it, and the scenery leaves no bare bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "characters/CharRun.h"
#include "config/GameConfig.h"
#include "player/Lancor.h"
#include "world/LandControl.h"

namespace {

struct FieldFit : SceneFixture {
    FieldFit() { ads.SetReady(false); }

    void LoadAt(int w, int h, int level) {
        Screen::width = w;
        Screen::height = h;
        store.SetInt("Login", 1);
        store.SetInt("Level", level);
        Load("SinglePlayer");
    }
    float HalfWidth() const { return GameManager::screenSzie().x; }
    // The thrower's body and his tile are on the screen.
    void ExpectThrowerInside() const {
        ThrowerBase& thrower = *GameManager::Instance()->thrower();
        EXPECT_GE(thrower.ragdoll.part(RagdollPart::Body)->transform().position().x - 0.3f,
                  -HalfWidth());
        ASSERT_NE(thrower.carried.land.get(), nullptr);
        EXPECT_GE(thrower.carried.land->transform().position().x - 0.6f, -HalfWidth());
    }
    // Standing enemies are inside the right edge, body and tile (runners come in from it).
    void ExpectEnemiesInside(const std::string& when) {
        for (auto& ref : gm().lstEnemy) {
            CharacterBase* e = ref.get();
            if (!e || !e->IsAlive() || dynamic_cast<CharRun*>(e)) continue;
            EXPECT_LE(e->transform().position().x + 0.3f, HalfWidth()) << when;
            if (e->carried.land) {
                EXPECT_LE(e->carried.land->transform().position().x + 0.6f, HalfWidth()) << when;
            }
        }
    }
    float BackgroundWidth() const {
        GameObject* bg = world->FindObject("Background");
        auto* r = bg->GetComponent<SpriteRenderer>();
        return r->sprite->size.x * bg->transform().lossyScale().x;
    }
};

TEST_F(FieldFit, EverySpawnAndStationIsInsideTheViewAtEveryShape) {
    struct Shape {
        int w, h;
    };
    // A window made taller than 4:3 (a phone held upright) still shows the whole 4:3 field.
    for (const Shape s : {Shape{960, 720}, Shape{1280, 720}, Shape{1680, 720}, Shape{720, 1280}}) {
        for (const int level : {1, 25}) {  // archers only; archers, runners and casters
            const std::string at =
                std::to_string(s.w) + "x" + std::to_string(s.h) + " level " + std::to_string(level);
            SCOPED_TRACE(at);
            LoadAt(s.w, s.h, level);
            EXPECT_NEAR(HalfWidth(), 5.f * std::max(float(s.w) / s.h, 4.f / 3), 1e-3);
            EXPECT_NEAR(GameManager::screenSzie().y, 5.f, 1e-3);  // the scenery's height
            for (GameObject* station : gm().arrayPositionMagic)
                EXPECT_LE(station->transform().position().x + 0.3f, HalfWidth());
            ExpectThrowerInside();
            EXPECT_GE(BackgroundWidth(), 2 * HalfWidth());
            gm().Play();
            int spawned = 0;
            size_t seen = 0;
            for (int frame = 0; frame < 60 * 60; ++frame) {
                if (gm().gameState == GAME_STATE::LOSE) {
                    gm().MainMenuState();
                    gm().Play();
                }
                if (gm().lstEnemy.size() > seen) ++spawned;
                seen = gm().lstEnemy.size();
                // The thrower is kept alive so that the field fills.
                if (gm().thrower()->IsAlive()) gm().thrower()->lifeCur = gm().thrower()->life;
                Step();
                ExpectEnemiesInside("frame " + std::to_string(frame));
                // Seen where they stand, they die, so that the next ones come.
                // A death may bring the boss, which joins the list: go through a copy.
                if (frame % 120 == 119)
                    for (auto e : std::vector(gm().lstEnemy))
                        if (e && e->IsAlive()) e->Dead();
                if (HasFailure()) return;
            }
            EXPECT_GE(spawned, 8);
        }
    }
}

TEST_F(FieldFit, AResizedWindowTakesTheThrowerTheEnemiesAndTheSceneryAlong) {
    LoadAt(1280, 720, 1);
    gm().Play();
    for (int i = 0; i < 60 * 20 && gm().lstEnemy.empty(); ++i) Step();
    ASSERT_FALSE(gm().lstEnemy.empty());
    Step(30);
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{900, 700}, Shape{1600, 600}, Shape{960, 720}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Screen::width = s.w;
        Screen::height = s.h;
        Step(2);
        EXPECT_NEAR(HalfWidth(), 5.f * std::max(float(s.w) / s.h, 4.f / 3), 1e-3);
        ExpectThrowerInside();
        ExpectEnemiesInside("after the resize");
        EXPECT_GE(BackgroundWidth(), 2 * HalfWidth());
        for (GameObject* station : gm().arrayPositionMagic)
            EXPECT_LE(station->transform().position().x + 0.3f, HalfWidth());
    }
    // A new run on the narrow screen starts with the thrower where he was moved to.
    gm().GameOver();
    gm().MainMenuState();
    gm().Play();
    Step(2);
    ExpectThrowerInside();
}

}  // namespace
