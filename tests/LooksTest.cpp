// Every figure wears its look part by part: each part a look paints shows its own part's
// picture, all from the look's one folder; frozen, the same parts show the frozen twin while
// the second hands keep the normal look, and thawed it wears its own look again; the fingers
// always keep what the figure was built with. In single player (the thrower; archers, runners
// and casters, plain and boss) and in the duel (both duellists) alike.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "SceneFixture.h"
#include "app/RagdollPrefab.h"
#include "characters/CharRun.h"
#include "characters/Character.h"
#include "characters/MagicControl.h"
#include "characters/Ragdoll.h"
#include "config/GameConfig.h"
#include "platform/Pool.h"
#include "player/Lancor.h"
#include "twoplayer/LancorPlayer1.h"
#include "twoplayer/LancorPlayer2.h"
#include "twoplayer/TwoPlayerManager.h"

namespace {
using P = RagdollPart;

const Sprite* PictureOn(const CharacterBase& c, RagdollPart part) {
    const GameObject* o = c.ragdoll.part(part);
    const SpriteRenderer* r = o ? o->GetComponent<SpriteRenderer>() : nullptr;
    return r ? r->sprite : nullptr;
}

std::string FolderOf(const Sprite* s) {
    return s ? s->file.substr(0, s->file.rfind('/')) : "";
}

bool SecondHand(RagdollPart p) {
    return p == P::LeftHand1 || p == P::RightHand1;
}

// Checks that every part but the fingers (and the second hands, unless `hands`) shows its own
// picture from `folder`.
void ExpectLook(const CharacterBase& c, const std::string& folder, bool hands) {
    for (const RagdollPartLayout& layout : RagdollLayout::Get().parts) {
        const std::optional<RagdollPart> part = PartNamed(layout.name);
        if (!part || *part == P::LeftFinger || *part == P::RightFinger) continue;
        if (SecondHand(*part) && !hands) continue;
        const Sprite* s = PictureOn(c, *part);
        ASSERT_NE(s, nullptr) << layout.name;
        EXPECT_EQ(s->file, folder + "/" + layout.sprite) << layout.name;
    }
}

struct Looks : SceneFixture {
    struct Case {
        const char* name;
        const char* scene;
        std::function<CharacterBase&(Looks&)> figure;
        std::function<SpriteRenderer*(CharacterBase&)> shawl;  // null: none to look at
    };
};

TEST_F(Looks, EveryPartShowsItsOwnPictureFromTheLooksFolderNormalAndFrozen) {
    auto thrower = [](Looks&) -> CharacterBase& { return *GameManager::Instance()->thrower(); };
    // An enemy from the session's pool, set up as the session spawns it in play, plain or
    // boss.
    auto enemy = []<class Figure>(const char* prefab, bool boss, void (*setUp)(Figure&)) {
        return [=](Looks& t) -> CharacterBase& {
            GameManager::Instance()->gameState = GAME_STATE::PLAYING;  // enemies act in play
            GameObject* o = t.world->FindPool(GameConfig::TextPool)->Spawn(prefab);
            auto* figure = o->GetComponent<Figure>();
            setUp(*figure);
            figure->SetBoss(boss);
            return *figure;
        };
    };
    auto archer = [&](bool boss) {
        return enemy(
            GameConfig::TextArchers, boss, +[](Character& a) { a.Init(CHAR_TYPE::ENEMY); });
    };
    auto runner = [&](bool boss) {
        return enemy(
            GameConfig::TextTanker, boss, +[](CharRun& r) { r.Init(); });
    };
    auto caster = [&](bool boss) {
        return enemy(
            GameConfig::TextMagic, boss,
            +[](MagicControl& c) { c.Init(GameManager::Instance()->arrayPositionMagic.front()); });
    };
    auto duelist1 = [](Looks&) -> CharacterBase& { return *TwoPlayerManager::Instance()->player1; };
    auto duelist = [](Looks&) -> CharacterBase& { return *TwoPlayerManager::Instance()->player2; };
    auto throwersShawl = [](CharacterBase& c) { return static_cast<ThrowerBase&>(c).shawls; };
    const Case cases[] = {
        {"the thrower", "SinglePlayer", thrower, throwersShawl},
        {"an archer", "SinglePlayer", archer(false), nullptr},
        {"the boss archer", "SinglePlayer", archer(true), nullptr},
        {"a runner", "SinglePlayer", runner(false), nullptr},
        {"the boss runner", "SinglePlayer", runner(true), nullptr},
        {"a caster", "SinglePlayer", caster(false), nullptr},
        {"the boss caster", "SinglePlayer", caster(true), nullptr},
        {"player 1 of the duel", "TwoPlayer", duelist1, nullptr},
        {"a duellist", "TwoPlayer", duelist, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetInt(GameConfig::TextSkinUse, 1);  // a skin with a shawl
        Load(c.scene);
        Step(5);
        CharacterBase& figure = c.figure(*this);
        const std::map<P, const Sprite*> fingers = {
            {P::LeftFinger, PictureOn(figure, P::LeftFinger)},
            {P::RightFinger, PictureOn(figure, P::RightFinger)}};
        const std::string folder = FolderOf(PictureOn(figure, P::Head));
        ExpectLook(figure, folder, true);
        SpriteRenderer* shawl = c.shawl ? c.shawl(figure) : nullptr;
        if (shawl) {
            ASSERT_TRUE(shawl->gameObject().activeSelf());
            EXPECT_EQ(FolderOf(shawl->sprite), folder);
        }

        figure.Freeze(false);
        const std::string frozen = FolderOf(PictureOn(figure, P::Head));
        EXPECT_NE(frozen, folder);
        ExpectLook(figure, frozen, false);
        for (P hand : {P::LeftHand1, P::RightHand1}) {
            EXPECT_EQ(FolderOf(PictureOn(figure, hand)), folder) << PartName(hand);
        }
        if (shawl) {
            EXPECT_EQ(FolderOf(shawl->sprite), frozen);
        }
        for (const auto& [part, picture] : fingers) {
            EXPECT_EQ(PictureOn(figure, part), picture) << PartName(part);
        }

        Seconds(GameConfig::timeFreeze + 0.5f);  // thawed, alive: its own look again
        ASSERT_NE(figure.state, CHAR_STATE::FREEZE);
        ExpectLook(figure, folder, true);
    }
}
}  // namespace
