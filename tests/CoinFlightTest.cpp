// A kill's coins are the run's at once, in the save too; the counter shows them flying in
// from over the body, ticking up as each lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "characters/CharacterBase.h"
#include "config/GameConfig.h"
#include "ui/PanelInGame.h"

namespace {

struct CoinFlightTest : SceneFixture {
    std::vector<GameObject*> Flying() const {
        std::vector<GameObject*> up;
        for (int i = 0; i < 8; ++i)
            if (GameObject* coin = Shown("CoinFly" + std::to_string(i));
                coin && coin->activeInHierarchy())
                up.push_back(coin);
        return up;
    }
};

TEST_F(CoinFlightTest, AKillsCoinsFlyToTheCounterWhichCountsThemAsTheyLand) {
    store.SetInt(GameConfig::TextFirstTime, 1);
    Load("SinglePlayer");
    TapAndSettle("BtnPlay");
    CharacterBase* enemy = nullptr;
    for (int i = 0; i < 1200 && !enemy; ++i) {
        Step();
        for (auto& e : gm().lstEnemy)
            if (e && e->IsAlive()) enemy = e.get();
    }
    ASSERT_NE(enemy, nullptr) << "no enemy came";
    Step(30);
    const int before = gm().coinInRound, saved = store.GetInt(GameConfig::TextCoin);
    UIText& counter = *ui().panelInGame->txtCoin;
    ASSERT_EQ(counter.text, std::to_string(before));

    enemy->typeCollision = TYPE_COLLISION::HEAD;
    enemy->Dead();
    EXPECT_EQ(gm().coinInRound, before + 2);  // the run's and the save's at once
    EXPECT_EQ(store.GetInt(GameConfig::TextCoin), saved + 2);
    EXPECT_EQ(counter.text, std::to_string(before));  // the counter waits for them

    const Vec3 icon = Shown("CoinIcon")->transform().position();
    const Vec2 body = Camera::main()->WorldToScreenPoint(enemy->transform().position());
    Step();
    std::vector<GameObject*> up = Flying();
    ASSERT_FALSE(up.empty()) << "no coin flies";
    const Vec3 start = up[0]->transform().position();
    EXPECT_LT(glm::length(Vec2(Canvas::ToScreen(start)) - body), Screen::height * 0.25f)
        << "the coin does not start over the body";
    // Nearer the counter as it goes; the counter counts each coin as it lands.
    std::vector<std::string> read{counter.text};
    float nearest = glm::length(start - icon);
    for (int i = 0; i < 300 && (!Flying().empty() || read.back() != std::to_string(before + 2));
         ++i) {
        Step();
        if (!Flying().empty())
            nearest = std::min(nearest, glm::length(Flying()[0]->transform().position() - icon));
        if (counter.text != read.back()) read.push_back(counter.text);
    }
    EXPECT_LT(nearest, glm::length(start - icon) * 0.3f);
    EXPECT_EQ(read, (std::vector<std::string>{std::to_string(before), std::to_string(before + 1),
                                              std::to_string(before + 2)}));
    EXPECT_TRUE(Flying().empty());
}

}  // namespace
