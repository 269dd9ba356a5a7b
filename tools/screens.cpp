// Walks through the game's screens the way a player taps them and saves a picture of each
// at three screen shapes (16:9, 4:3, 21:9), for checking the layouts by eye:
//   screens OUTDIR
// writes OUTDIR/<screen>-<width>x<height>.png. It plays on a scratch save in memory.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Scenes.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/HouseAds.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "progress/Profile.h"
#include "session/GameManager.h"
#include "ui/PanelQuestControl.h"
#include "ui/RateUsManager.h"
#include "ui/UIManager.h"

namespace {
struct Tour {
    World& world;
    Engine& engine;
    std::string dir, size;  // where pictures go, and the screen's "WxH"
    int failures = 0;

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
        if (!engine.SaveScreenshot(file)) ++failures;
    }
};

// Every shop tab, a buy, and the thrower dressed in what was bought.
void ShopTour(Tour& tour) {
    GameManager* gm = GameManager::Instance();
    gm->AddCoin(3000);
    tour.Tap("BtnShop");
    tour.Step(60);
    tour.Shot("shop-skins");
    tour.Tap("Skin_Char5Buy");  // buy
    tour.Tap("Skin_Char5Buy");  // put on
    tour.Step(60);
    tour.Shot("shop-skins-bought");
    tour.Tap("BtnTabBow");
    tour.Step(60);
    tour.Shot("shop-bows");
    tour.Tap("Bow_Fire_BowBuy");  // too low a best score: nothing but the description
    tour.Shot("shop-bow-description");
    tour.Tap("BtnTabArmor");
    tour.Step(60);
    tour.Tap("Armor_ArmorHead3Buy");
    tour.Tap("Armor_ArmorHead3Buy");
    tour.Step(60);
    tour.Shot("shop-helmets");
    tour.Tap("BtnTabArrow");
    tour.Tap("Pack_FireBuy");
    tour.Shot("shop-spears");
    tour.Tap("BtnShopBack");
    tour.Step(30);
    tour.Shot("menu-after-shop");
}

int TourAt(const std::string& dir, int width, int height) {
    MemoryStore store;
    Prefs::Install(&store);
    HouseAds ads(HouseAds::Mode::Ready, 4);
    Ads::Install(&ads);
    Singleton<Profile>::ResetForNewGame();
    Random::Seed(7);
    Input::Reset();
    Engine engine;
    if (!engine.Init({true, width, height, "screens"})) return 1;
    int failures = 0;
    {
        World world;
        Tour tour{world, engine, dir, std::to_string(width) + "x" + std::to_string(height)};
        auto shot = [&](const char* screen) { tour.Shot(screen); };
        world.LoadScene("MainMenu");
        tour.Step(90);
        shot("title");
        tour.Tap("BtnSinglePlayer");
        tour.Step(30);
        shot("tutorial");
        tour.Tap("BtnSkip");
        shot("single-player-menu");
        ShopTour(tour);
        tour.Tap("BtnSettings");
        shot("interstitial");  // opening the settings shows one
        tour.Step(150);
        shot("settings");
        tour.Tap("BtnSettingBack");
        tour.Tap("BtnPlay");
        tour.Step(8 * 60);
        shot("in-game");
        tour.Tap("BtnPause");
        shot("pause");
        tour.Tap("BtnResume");
        GameManager* gm = GameManager::Instance();
        gm->AddScore(5);
        gm->AddCoin(9);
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
        failures = tour.failures;
    }
    Ads::Install(nullptr);
    Prefs::Install(nullptr);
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
    RegisterGameContent();
    int failures = 0;
    for (auto [w, h] : {std::pair{1280, 720}, {960, 720}, {1680, 720}})
        failures += TourAt(dir, w, h);
    std::printf("screens: wrote %s (%d problems)\n", dir.c_str(), failures);
    return failures == 0 ? 0 : 1;
}
