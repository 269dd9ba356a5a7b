// Walks through the game's screens the way a player taps them and saves a picture of each
// at four screen shapes (16:9, 4:3, 21:9 and a tall window) and on a small screen, for checking
// the layouts by eye:
//   screens OUTDIR
// writes OUTDIR/<screen>-<width>x<height>.png. It plays on a scratch save in memory.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AutoPlayer.h"
#include "app/Scenes.h"
#include "hits/ArrowControl.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/HouseAds.h"
#include "platform/ImageFile.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "progress/AchievementManager.h"
#include "progress/Profile.h"
#include "session/AchievementFeed.h"
#include "session/GameManager.h"
#include "twoplayer/LancorPlayer1.h"
#include "twoplayer/LancorPlayer2.h"
#include "twoplayer/TwoPlayerManager.h"
#include "ui/PanelQuestControl.h"
#include "ui/RateUsManager.h"
#include "ui/UIManager.h"

namespace {
struct Tour {
    World& world;
    Engine& engine;
    std::string dir, size;  // where pictures go, and the screen's "WxH"
    int failures = 0;
    ImageFile picture;  // the last one written, read back

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
            Input::EndStep();
        }
    }
    bool Tap(const char* name) {
        GameObject* part = world.FindObject(name);
        UIRect* rect = part ? part->GetComponent<UIRect>() : nullptr;
        if (!rect) {
            std::fprintf(stderr, "screens: '%s' is not on the screen\n", name);
            ++failures;
            return false;
        }
        const Vec2 at = rect->ScreenCenter();
        Input::PointerDown(at);
        Step(1);
        Input::PointerUp(at);
        Step(60);
        return true;
    }
    void Shot(const char* screen) {
        engine.Render(world);
        const std::string file = dir + "/" + screen + "-" + size + ".png";
        if (!engine.SaveScreenshot(file) || !picture.Read(file)) {
            ++failures;
            return;
        }
        // Every screen has a scene behind its panels: a frame of a few colours lost it.
        if (picture.DistinctColours(16) < 12) {
            std::fprintf(stderr, "screens: %s is (nearly) one colour\n", file.c_str());
            ++failures;
        }
    }
    // The written picture shows the part's own fill just inside its top edge, above its label.
    void ExpectFillOf(const char* name) {
        GameObject* part = world.FindObject(name);
        auto* rect = part ? part->GetComponent<UIRect>() : nullptr;
        auto* image = part ? part->GetComponent<UIImage>() : nullptr;
        if (!rect || !image) {
            std::fprintf(stderr, "screens: '%s' has no picture to check\n", name);
            ++failures;
            return;
        }
        const Vec2 centre = rect->ScreenCenter();
        const float halfHeight = rect->size.y * 0.5f * Canvas::scale();
        const int x = int(centre.x), y = int(centre.y - halfHeight * 0.8f);
        const uint32_t p = picture.At(x, y);
        const Color c = image->color;
        auto near = [](uint32_t got, float want) {
            return std::abs(int(got & 0xff) - int(want * 255 + 0.5f)) <= 12;
        };
        if (!near(p >> 24, c.r) || !near(p >> 16, c.g) || !near(p >> 8, c.b)) {
            std::fprintf(stderr, "screens: %s at (%d, %d) is #%06x, not its fill\n", name, x, y,
                         unsigned(p >> 8));
            ++failures;
        }
    }
};

// Every shop tab, a buy, and the thrower dressed in what was bought.
void ShopTour(Tour& tour) {
    GameManager* gm = GameManager::Instance();
    tour.Tap("BtnShop");
    tour.Step(60);
    tour.Tap("Skin_Char5Buy");  // the run's coins are too few
    tour.Shot("shop-not-enough-coins");
    tour.Tap("BtnQuestClose");
    gm->AddCoin(3000);
    tour.Shot("shop-skins");
    tour.Tap("Skin_Char4Buy");  // buy
    tour.Tap("Skin_Char4Buy");  // put on
    tour.Step(60);
    tour.Shot("shop-skins-bought");
    Prefs::SetInt(Profile::KEY_BEST_SCORE, 10);  // FROST is unlocked, the others show locks
    tour.Tap("BtnTabBow");
    tour.Step(60);
    tour.Shot("shop-bows");
    tour.Tap("Bow_Fire_BowBuy");  // too low a best score: the message says what it needs
    tour.Shot("shop-bow-locked");
    tour.Tap("BtnQuestClose");
    Prefs::SetInt(Profile::KEY_BEST_SCORE, 40);
    tour.Tap("Bow_Fire_BowBuy");
    tour.Shot("shop-bow-confirm");
    tour.Tap("BtnQuestOk");
    tour.Tap("Bow_Fire_BowBuy");  // put on: every throw a fire spear
    tour.Step(60);
    tour.Shot("shop-bows-bought");
    tour.Tap("BtnTabArmor");
    tour.Step(60);
    tour.Tap("Armor_ArmorHead6Buy");
    tour.Tap("Armor_ArmorHead6Buy");
    tour.Step(60);
    tour.Shot("shop-helmets");
    tour.Tap("BtnTabArrow");
    // Four kinds: two ride the spear buttons, the other two wait with USE.
    for (const char* pack :
         {"Pack_FireBuy", "Pack_FreezeBuy", "Pack_ExplosionBuy", "Pack_PosionBuy"})
        tour.Tap(pack);
    tour.Shot("shop-spears");
    tour.Tap("Pack_PosionUse");
    tour.Shot("shop-spears-use");
    tour.Tap("BtnShopBack");
    tour.Step(30);
    tour.Shot("menu-after-shop");
    // A run in what was bought, with the shield of the run's offer: the bot throws, and the
    // spear in flight is a freeze spear, the kind the spear buttons have on.
    tour.Tap("BtnPlay");
    tour.Tap("BtnShield");
    tour.Shot("shield-offer");
    tour.Tap("BtnShieldYes");
    tour.Step(5 * 60);  // the house video plays out
    AutoPlayer bot;
    bot.spreadDegrees = 0;
    Lancor& thrower = *gm->thrower();
    Ref<ArrowControl> thrown;  // the spear in the hand, then in the air
    for (int frame = 0; frame < 40 * 60; ++frame) {
        if (thrower.mIsHaveArrow && thrower.mArrow) thrown = thrower.mArrow;
        bot.BeforeStep();
        tour.Step(1);
        ArrowControl* spear = thrown.get();
        const bool flying =
            spear && spear != thrower.mArrow.get() && spear->gameObject().activeInHierarchy();
        // Shot half-way, where it shows clear of the thrower.
        if (flying && spear->transform().position().x > thrower.transform().position().x + 2) break;
    }
    tour.Shot("in-game-dressed");
}

// The duel: the title's choice, a match in full swing (both players dragging, a star, the
// boxes, a notice) and its result.
void DuelTour(Tour& tour) {
    World& world = tour.world;
    world.LoadScene("MainMenu");
    tour.Step(90);
    tour.Tap("BtnTwoPlayer");
    tour.Tap("BtnHard");
    tour.Shot("duel-choice");
    tour.Tap("Btn2Players");
    tour.Step(60);
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    if (!tm || !tm->player1 || !tm->player2) {
        std::fprintf(stderr, "screens: the duel did not start\n");
        ++tour.failures;
        return;
    }
    for (int i = 0; i < 6; ++i) tm->AddScore(1 + i % 2);  // the sixth point brings the boxes
    tm->timePlay = 21.5f;                                 // a star is due
    tour.Step(30);
    tm->player2->SetArrowType(TYPE_ARROW::Fire);  // announced on the notice line
    Camera* cam = Camera::main();
    auto screen = [cam](const Vec3& at) { return cam->WorldToScreenPoint(at); };
    const Vec3 press1 = tm->player1->transform().position() + Vec3(1.5f, 0.5f, 0);
    const Vec3 press2 = tm->player2->transform().position() + Vec3(-1.5f, 0.5f, 0);
    Input::TouchDown(1, screen(press1));
    Input::TouchDown(2, screen(press2));
    tour.Step(1);
    for (int i = 1; i <= 40; ++i) {
        const float k = std::min(1.f, i / 20.f);
        Input::TouchMove(1, screen(press1 + Vec3(-1.6f, -0.9f, 0) * k));
        Input::TouchMove(2, screen(press2 + Vec3(1.8f, -0.6f, 0) * k));
        tour.Step(1);
    }
    tour.Shot("duel");
    Input::TouchUp(1, screen(press1 + Vec3(-1.6f, -0.9f, 0)));
    Input::TouchUp(2, screen(press2 + Vec3(1.8f, -0.6f, 0)));
    tour.Step(20);
    tour.Tap("BtnDuelPause");
    tour.Shot("duel-pause");
    tour.Tap("BtnDuelResume");
    while (tm->scorePlayer1 < 10) tm->AddScore(1);
    tour.Step(6 * 60);  // the interstitial at the win plays out
    tour.Shot("duel-result");
    tour.Tap("BtnResultReplay");
    tour.Shot("duel-replay");
}

int TourAt(const std::string& dir, int width, int height) {
    MemoryStore store;
    HouseAds ads(HouseAds::Mode::Ready, 4);
    // Each size is a run of its own, from a fresh save and nothing left by the last.
    EngineContext context({.store = &store, .ads = &ads, .seed = 7});
    RegisterGameContent();
    Engine engine;
    if (!engine.Init({true, width, height, "screens"})) return 1;
    int failures = 0;
    {
        World world;
        Tour tour{world, engine, dir, std::to_string(width) + "x" + std::to_string(height), 0, {}};
        auto shot = [&](const char* screen) { tour.Shot(screen); };
        world.LoadScene("MainMenu");
        tour.Step(90);
        shot("title");
        tour.Tap("BtnMoreGames");  // the first request offers one of the maker's games
        shot("promotion");
        tour.Tap("BtnPromoNo");
        shot("promotion-closed");
        tour.ExpectFillOf("BtnSinglePlayer");
        tour.Tap("BtnSinglePlayer");
        tour.Step(30);
        shot("tutorial");
        tour.Tap("BtnSkip");
        shot("single-player-menu");
        tour.Tap("BtnDaily");
        shot("daily");
        tour.Tap("BtnDailyBack");
        // Some progress: bars part-way, one achievement unlocked and waiting for its claim.
        AchievementManager* achievements = AchievementManager::Instance();
        achievements->AddValue(PropertyType::PlaySeconds, 1260);
        for (int i = 0; i < 140; ++i) AchievementFeed::OnKill(PropertyType::NumberKillArcher);
        for (int i = 0; i < 35; ++i) AchievementFeed::OnKill(PropertyType::NumberKillMagic);
        tour.Step(30);
        shot("achievement-toast-menu");
        tour.Step(200);
        tour.Tap("BtnAchievements");
        shot("achievements");
        tour.Tap("BtnClaim");
        shot("achievements-claimed");
        tour.Tap("BtnAchievementsClose");
        tour.Tap("BtnSettings");
        shot("interstitial");  // opening the settings shows one
        tour.Step(150);
        shot("settings");
        tour.Tap("BtnEraseProgress");
        shot("erase-confirm");
        tour.Tap("BtnQuestClose");
        tour.Tap("BtnSettingBack");
        tour.Tap("BtnPlay");
        tour.Step(8 * 60);
        shot("in-game");
        // A long, flat pull: the dots run along the arc to the far edge. Let go back at the
        // press, it throws nothing.
        const Vec2 press{width / 2.f, height * 0.4f}, pull{-0.23f * height, 0.11f * height};
        Input::PointerDown(press);
        tour.Step(1);
        for (int i = 1; i <= 30; ++i) {
            Input::PointerMove(press + pull * std::min(1.f, i / 10.f));
            tour.Step(1);
        }
        shot("aiming");
        Input::PointerMove(press);
        tour.Step(1);
        Input::PointerUp(press);
        tour.Step(30);
        for (int i = 0; i < 100; ++i) AchievementFeed::OnKill(PropertyType::NumberKillRunner);
        tour.Step(30);
        shot("achievement-toast");
        tour.Tap("BtnPause");
        shot("pause");
        tour.Tap("BtnResume");
        GameManager* gm = GameManager::Instance();
        gm->AddScore(125);  // three digits in the top bar
        gm->AddCoin(240);
        gm->InitBoss();
        tour.Step(40);
        shot("boss");
        tour.Step(4 * 60);
        gm->ShowPanelRevive();
        tour.Step(60);
        shot("revive");
        tour.Tap("BtnReviveYes");
        shot("house-video");
        tour.Step(4 * 60);
        gm->ShowPanelRevive();  // a second fall: the run ends, after an interstitial
        tour.Step(180);
        shot("result");
        UIManager* ui = UIManager::Instance();
        ui->rateUs->PromptPopup();
        tour.Step(60);
        shot("rate-prompt");
        tour.Tap("BtnRateLater");
        ui->panelQuest->Init("NOT ENOUGH COIN");
        tour.Step(60);
        shot("message");
        tour.Tap("BtnQuestClose");
        tour.Tap("BtnResultPlay");
        tour.Tap("BtnPlay");
        gm->gameState = GAME_STATE::PAUSE;
        ui->showReward();
        tour.Step(90);
        shot("reward-box");
        tour.Tap("PanelReward");
        tour.Step(150);
        shot("reward-open");
        gm->MainMenuState();
        tour.Step(60);
        ShopTour(tour);
        DuelTour(tour);
        failures = tour.failures;
    }
    return failures;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screens OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    Log::SetStderrLevel(LogLevel::Warning);
    int failures = 0;
    for (auto [w, h] : {std::pair{1280, 720}, {960, 720}, {1680, 720}, {720, 1280}, {640, 360}})
        failures += TourAt(dir, w, h);
    std::printf("screens: wrote %s (%d problems)\n", dir.c_str(), failures);
    return failures == 0 ? 0 : 1;
}
