// A run shows its level number, and a finished level says so: "LEVEL 2" slides in as the
// next level begins, and play goes on once it has arrived.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "characters/CharacterBase.h"
#include "progress/LevelManager.h"

namespace {

struct LevelAnnounce : SceneFixture {
    LevelAnnounce() { ads.SetReady(false); }
    std::string Shows(const char* part) {
        GameObject* o = Shown(part);
        return o ? o->GetComponent<UIText>()->text : "";
    }
};

TEST_F(LevelAnnounce, TheRunShowsItsLevelAndAnnouncesTheNextOne) {
    Load("SinglePlayer");
    if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
    TapAndSettle("BtnPlay");
    EXPECT_EQ(Shows("txtLevelInGame"), "LEVEL 1");
    // The boss of level 1 dies and the field is clear: level 2 begins.
    LevelManager::Instance()->SetValue(PropertyType::NumberKillArcher, 3);
    LevelManager::Instance()->CheckLevel();
    Seconds(2);
    for (auto& e : gm().lstEnemy)
        if (e && e->IsAlive()) e->Dead();
    for (int i = 0; i < 600 && store.GetInt("Level") == 1; ++i) Step();
    ASSERT_EQ(store.GetInt("Level"), 2);
    // The gold of a level-1 reward is paid at once; the announcement holds play as it comes.
    for (int i = 0; i < 600 && Shows("txtNotification") != "LEVEL 2"; ++i) Step();
    EXPECT_EQ(Shows("txtNotification"), "LEVEL 2");
    EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);
    EXPECT_EQ(Shows("txtLevelInGame"), "LEVEL 2");
    Seconds(1.1f);
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
    // Once, not at every frame of the new level.
    Seconds(3);
    EXPECT_NE(Shows("txtNotification"), "LEVEL 2");
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
}

}  // namespace
