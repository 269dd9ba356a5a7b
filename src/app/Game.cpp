#include "app/Game.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/AutoPlayer.h"
#include "app/Scenes.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/HouseAds.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "progress/Profile.h"
#include "progress/StoredKeys.h"
#include "session/GameManager.h"
#include "ui/PanelInGame.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace {
std::string DataDir(const Options& o) {
    std::string dir = o.dataDir.empty() ? Engine::DefaultDataDir() : o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}
}  // namespace

void ApplicationPaused(bool paused) {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    const bool playing = gm && (gm->gameState == GAME_STATE::PLAYING || gm->IsHeldByNotice());
    if (paused && playing && ui && ui->panelInGame) {
        ui->panelInGame->Pause();
        return;
    }
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (paused)
        sound->StopMusic();
    else if (!gm || gm->gameState != GAME_STATE::PAUSE)
        sound->ResumeMusic();
}

int RunGame(const Options& o) {
    auto settings = Assets::LoadJson("config/settings.json").value_or(nlohmann::json::object());
    const std::string dataDir = DataDir(o);
    Log::OpenFile(dataDir + "/" + settings.value("logFile", "game.log"));

    auto store = SqliteStore::Open(dataDir + "/" + settings.value("saveFile", "save.db"));
    Prefs::Install(store.get());
    JsonLinesAnalytics analytics(dataDir + "/" +
                                 settings.value("analyticsFile", "analytics.jsonl"));
    Analytics::Install(&analytics);
    // Nothing may reach the save or the analytics file after they close, on any way out.
    struct Uninstall {
        ~Uninstall() {
            Analytics::Install(nullptr);
            Prefs::Install(nullptr);
        }
    } uninstall;

    // The game's own videos stand in for an ad network.
    HouseAds::Mode adsMode = HouseAds::Mode::Ready;
    HouseAds::ParseMode(o.ads, adsMode);
    HouseAds houseAds(adsMode, settings.value("houseVideoSeconds", 4.f));
    Ads::Install(&houseAds);
    struct UninstallAds {
        ~UninstallAds() { Ads::Install(nullptr); }
    } uninstallAds;

    Random::Seed(o.seed.value_or(uint32_t(std::time(nullptr))));
    RegisterGameContent();

    Engine engine;
    if (!engine.Init({o.headless, o.width, o.height, "Spear Ragdoll"})) return 1;
    if (const int largest = engine.LargestTexture(); o.width > largest || o.height > largest) {
        std::fprintf(stderr,
                     "spear-ragdoll: --size %dx%d is past this renderer's largest texture, "
                     "%dx%d\n",
                     o.width, o.height, largest, largest);
        return 2;
    }

    std::string scene = o.scene.empty() ? settings.value("startScene", "SinglePlayer") : o.scene;
    if (o.autoplay) Log::SetStderrLevel(LogLevel::Warning);
    if (!World::HasScene(scene)) {
        std::fprintf(stderr, "spear-ragdoll: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    if (!o.sets.empty()) {
        // On a fresh save the game first stores its first-launch defaults, so that the
        // values given on the command line are not overwritten by them.
        if (Prefs::GetInt("Login") == 0) {
            World firstLaunch;
            firstLaunch.LoadScene("SinglePlayer");
            firstLaunch.Step();
        }
        Singleton<Profile>::ResetForNewGame();  // that world's profile went with it
        for (auto& [key, value] : o.sets) {
            // Stored all the same: support may set a key this build does not know yet.
            if (!StoredKeys::IsKnown(key))
                Log::Warning("--set " + key + ": the game never reads this key (nearest known: " +
                             StoredKeys::Nearest(key) + "); stored all the same");
            Prefs::SetInt(key, value);
        }
    }
    World world;
    world.time.deltaTime = settings.value("fixedStepSeconds", 1.f / 60.f);
    const int maxSteps = settings.value("maxStepsPerFrame", 5);
    world.LoadScene(scene);
    std::unique_ptr<AutoPlayer> bot;
    if (o.autoplay) {
        bot = std::make_unique<AutoPlayer>();
        bot->spreadDegrees = o.spread;
    }
    const double wallStart = Engine::Now();

    bool screenshotPending = o.screenshotAt >= 0;
    int exitCode = 0;
    double last = Engine::Now(), lag = 0;
    while (engine.PumpEvents()) {
        if (engine.takeFocusChange()) ApplicationPaused(engine.inBackground());
        int steps = 1;
        if (!o.headless) {
            double now = Engine::Now();
            lag = std::min(lag + (now - last), double(maxSteps * world.time.deltaTime));
            last = now;
            steps = int(lag / world.time.deltaTime);
            lag -= steps * world.time.deltaTime;
        }
        for (int i = 0; i < steps; ++i) {
            if (bot) bot->BeforeStep();
            world.Step();
            Input::EndStep();
        }
        const bool shotDue = screenshotPending && world.time.time + 1e-6 >= o.screenshotAt;
        if (!o.headless || shotDue) engine.Render(world);
        if (shotDue) {
            screenshotPending = false;
            if (engine.SaveScreenshot(o.screenshotFile))
                Log::Info("Saved screenshot " + o.screenshotFile);
            else
                exitCode = 1;
        }
        engine.Present();
        if (o.duration > 0 && world.time.time + 1e-6 >= o.duration) break;
        if (o.headless && o.screenshotAt >= 0 && !screenshotPending && o.duration <= 0) break;
        if (!o.headless && steps == 0) Engine::Sleep(0.002);
    }
    Prefs::Save();
    if (bot)
        std::printf(
            "%s\n",
            bot->Summary((long long)world.time.frameCount, Engine::Now() - wallStart).c_str());
    return exitCode;
}
