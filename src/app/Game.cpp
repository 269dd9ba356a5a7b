#include "app/Game.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/AutoPlayer.h"
#include "app/DataFolder.h"
#include "app/DuelAutoPlayer.h"
#include "app/PageStatus.h"
#include "app/ReplayShelf.h"
#include "app/RunTally.h"
#include "app/Scenes.h"
#include "app/UiLayout.h"
#include "config/GameConfig.h"
#include "config/Interstitials.h"
#include "hits/SlowMotion.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/BuildId.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/HouseAds.h"
#include "platform/Http.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Replay.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "progress/DailyChallenge.h"
#include "progress/StoredKeys.h"
#include "session/GameManager.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/UIManagerTwoPlayer.h"
#include "ui/MainMenuManager.h"
#include "ui/PanelInGame.h"
#include "ui/PanelQuestControl.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace {
// As near the start of the process as the game can note it.
const double gProcessStart = Engine::Now();

// Callers join file names with a slash, so a trailing one is dropped: "saves/" becomes "saves". A
// failure to create the folder does not throw and is not reported here.
std::string DataDir(const Options& o) {
    std::string dir = o.dataDir.empty() ? Engine::DefaultDataDir() : o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}
}  // namespace

// Starting from the process start makes the first mark's difference equal to its total.
RunStats::RunStats(bool on) : on_(on), last_(gProcessStart) {}

void RunStats::Mark(const char* what) {
    if (!on_) return;
    const double now = Engine::Now();
    std::printf("start-up: %-18s %7.1f ms (+%.1f ms)\n", what, (now - gProcessStart) * 1000,
                (now - last_) * 1000);
    std::fflush(stdout);
    last_ = now;
}

void RunStats::Pass(int steps, bool drew, bool complete, uint64_t framesListed) {
    if (!on_) return;
    if (drew && !firstFrameShown_) {
        firstFrameShown_ = true;
        Mark("first frame shown");
        periodStart_ = Engine::Now();
        periodCpu_ = CpuSeconds();
        periodListed_ = framesListed;
    }
    if (drew && complete && !completeFrameShown_) {
        completeFrameShown_ = true;
        Mark("pictures complete");
    }
    steps_ += steps;
    drawn_ += drew;
    const double now = Engine::Now();
    if (!firstFrameShown_ || now - periodStart_ < kPeriod) return;
    const double cpu = CpuSeconds();
    std::printf("stats: %.1f s, cpu %.3f s per s, %d steps, %llu frames listed, %d frames drawn\n",
                now - periodStart_, (cpu - periodCpu_) / (now - periodStart_), steps_,
                static_cast<unsigned long long>(framesListed - periodListed_), drawn_);
    std::fflush(stdout);
    periodStart_ = now;
    periodCpu_ = cpu;
    periodListed_ = framesListed;
    steps_ = drawn_ = 0;
}

double RunStats::CpuSeconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

GameLoop::GameLoop(const Options& o, Engine& engine, World& world, AutoPlayer* bot, int maxSteps,
                   RunStats& stats)
    : o_(o),
      engine_(engine),
      world_(world),
      bot_(bot),
      maxSteps_(maxSteps),
      wallStep_(world.time.deltaTime),
      stats_(stats),
      screenshotPending_(o.screenshotAt >= 0),
      recordedWidth_(Screen::width),
      recordedHeight_(Screen::height),
      wallStart_(Engine::Now()),
      last_(wallStart_) {}

void GameLoop::SetRecording(ReplayRecorder* recorder, RunTally* tally,
                            std::function<void()> runEnded) {
    recorder_ = recorder;
    tally_ = tally;
    runEnded_ = std::move(runEnded);
}

void GameLoop::SetPlayback(ReplayPlayer* player, uint64_t endStep) {
    player_ = player;
    endStep_ = endStep;
}

bool GameLoop::Step() {
    if (player_) {
        if (world_.time.frameCount >= endStep_) return false;
        player_->Feed(world_.time.frameCount, ApplicationPaused,
                      [this](int width, int height) { engine_.HoldScreenSize(width, height); });
    }
    if (bot_) bot_->BeforeStep();
    if (duelBot_) duelBot_->BeforeStep();
    world_.Step();
    Input::EndStep();
    if (tally_ && tally_->AfterStep(world_.time.frameCount) && runEnded_) runEnded_();
    return true;
}

bool GameLoop::Frame() {
    if (!engine_.PumpEvents()) return false;
    const bool covered = Host::PageCovered();
    // A replay pauses where its run paused, not when the window showing it loses focus.
    if ((engine_.takeFocusChange() || covered != covered_) && !player_) {
        const bool away = engine_.inBackground() || covered;
        if (recorder_) recorder_->NoteFocus(away);
        ApplicationPaused(away);
    }
    covered_ = covered;
    // A window resized (a phone turned) changes where things stand: replays keep the step.
    if (recorder_ && (Screen::width != recordedWidth_ || Screen::height != recordedHeight_))
        recorder_->NoteResize(Screen::width, Screen::height);
    recordedWidth_ = Screen::width;
    recordedHeight_ = Screen::height;
    // Behind the page's cover nothing moves, as in a hidden tab; no steps are owed after it.
    if (covered) {
        last_ = Engine::Now();
        lag_ = 0;
        return true;
    }
    int steps = 1;
    if (!o_.headless) {
        const double now = Engine::Now();
        lag_ = std::min(lag_ + (now - last_), maxSteps_ * wallStep_);
        last_ = now;
        steps = int(lag_ / wallStep_);
        lag_ -= steps * wallStep_;
        // A hit holds the picture still for a few frames: the game's clock waits a step's
        // time for each of them.
        if (heldFrames_ > 0 && steps > 0) {
            --heldFrames_;
            lag_ += steps * wallStep_ - wallStep_;
            steps = 0;
        }
    }
    if (speed_ == 0) {
        // Catching up: steps for about a frame's time, whatever is due.
        const double until = Engine::Now() + 0.02;
        for (int i = 0; i < 2000 && Engine::Now() < until && Step(); ++i) {
        }
        steps = 0;
    }
    steps *= speed_;
    for (int i = 0; i < steps && Step(); ++i) {
    }
    if (!o_.headless) heldFrames_ += SlowMotion::TakeHitStop(world_);
    if (bot_ && !bot_->watchOnly && bot_->IsStuck()) {
        std::printf("%s\n", bot_->StuckLine().c_str());
        exitCode_ = 3;
        return false;
    }
    if (firstPass_) stats_.Mark("first step");
    const bool shotDue = screenshotPending_ && world_.time.time + 1e-6 >= o_.screenshotAt;
    // Only a step can change the picture; a frame that looks as the last one is not drawn
    // again, nor presented.
    bool drew = false;
    if ((!o_.headless && (steps > 0 || firstPass_)) || shotDue)
        drew = engine_.Render(world_, false);
    firstPass_ = false;
    // A window's frame is timed once it is on the screen, not when it is drawn.
    if (drew) engine_.Present();
    stats_.Pass(steps, drew, !engine_.PicturesPending(), engine_.framesListed());
    if (shotDue) {
        screenshotPending_ = false;
        // A screenshot is of the finished frame, never of a preview.
        if (engine_.PicturesPending() && engine_.Render(world_)) {
            engine_.Present();
            stats_.Pass(0, true, true, engine_.framesListed());
        }
        if (engine_.SaveScreenshot(o_.screenshotFile))
            Log::Info("Saved screenshot " + o_.screenshotFile);
        else
            exitCode_ = 1;
    }
    if (o_.duration > 0 && world_.time.time + 1e-6 >= o_.duration) return false;
    if (duelBot_ && duelBot_->Done()) return false;
    if (player_ && world_.time.frameCount >= endStep_) return false;
    if (o_.headless && o_.screenshotAt >= 0 && !screenshotPending_ && o_.duration <= 0)
        return false;
    return true;
}

double GameLoop::SecondsToNextStep() const {
    return wallStep_ - lag_ - (Engine::Now() - last_);
}

void ApplicationPaused(bool paused) {
    // A duel under way pauses too: the computer would otherwise play on alone.
    if (TwoPlayerManager* duel = TwoPlayerManager::Instance(); paused && duel && duel->Playing())
        if (UIManagerTwoPlayer* duelUi = UIManagerTwoPlayer::Instance()) duelUi->Pause();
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

bool ShowSaveFailure() {
    PanelQuestControl* box = nullptr;
    if (UIManager* ui = UIManager::Instance()) box = ui->panelQuest;
    if (!box)
        if (MainMenuManager* menu = MainMenuManager::Instance()) box = menu->panelQuest;
    if (box) box->Init("Progress could not be saved");
    return box != nullptr;
}

// What a running game holds, on the heap: a browser calls the frames after RunGame's own
// stack is gone, and this lives as long as the page. Members go in reverse order, so every
// service is uninstalled before it closes.
struct RunningGame {
    explicit RunningGame(const Options& options) : o(options), stats(options.stats) {}
    ~RunningGame();
    // 0 when the game can run, else the exit status.
    int Start();
    // One pass of the game or of the replay shown; false once the game should end.
    bool Frame();
    // The line the run prints at its end, and its exit status.
    int Finish();

    Options o;
    RunStats stats;
    // A replay plays from the file's own start, in a store and a folder of its own.
    Replay replay;
    std::string scratchDir;
    std::unique_ptr<MemoryStore> scratchStore;
    std::unique_ptr<ReplayPlayer> player;
    // A game played records itself.
    std::string dataDir;
    Replay::Keys startKeys;
    std::unique_ptr<ReplayRecorder> recorder;
    RunTally tally;
    std::string scene, botKind;
    int screenWidth = 0, screenHeight = 0;
    uint64_t keptUpTo = 0;  // the step the last kept replay ends on
    // The line a run prints: the bot's summary, or the run's figures.
    std::string RunLine(double wallSeconds) const;
    // Keeps what was recorded so far as the replay of the run `figures` describes.
    void KeepRun(const RunFigures& figures);
    // Compares the replay's end with the file's: "" when they agree, else how they differ.
    std::string Mismatch() const;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<JsonLinesAnalytics> analytics;
    std::unique_ptr<SystemHttp> http;
    // The session's web answers: kept with their steps, or handed over from the replay.
    std::unique_ptr<RecordedHttp> recordedHttp;
    std::unique_ptr<ReplayedHttp> replayedHttp;
    std::unique_ptr<HouseAds> houseAds;
    // The run's own engine state. It goes before the services above close, putting back the
    // ones installed before the run, so nothing reaches a closed save on any way out, and a
    // second run in the process starts from nothing the first registered or loaded.
    EngineContext context{EngineContext::Setup{}};
    Engine engine;
    std::unique_ptr<World> world;
    std::unique_ptr<AutoPlayer> bot;
    std::unique_ptr<DuelAutoPlayer> duelBot;
    std::unique_ptr<GameLoop> loop;
    double nextStatus = 0;

    // Sessions: a world played (and recorded) or replayed from its start.
    float fixedStep = 1.f / 60.f;
    int maxSteps = 5;
    int today = 0;
    uint32_t sessionSeed = 0;
    void BeginSession(uint32_t seed);
    void EndSession();
    // REPLAY LAST RUN: the last run kept, played in place of the game until it ends or is
    // skipped; then the game starts again on the player's save.
    bool ghost = false;
    int ghostSpeed = 1;
    int ownWidth = 0, ownHeight = 0;  // the screen's size before the ghost held it to its own
    Ref<UIText> ghostBanner;
    void StartGhost();
    void EndGhost();
    // One pass of the ghost; false once it is over.
    bool GhostFrame();
    // The line the last ghost came to, and how it differed from its file ("": it did not).
    std::string ghostLine, ghostMismatch;
    // The daily challenge from the command line is over once its tries are spent.
    bool DailyDone() const;
};

namespace {
// REPLAY LAST RUN pressed in this run, and not yet begun.
struct GhostAsk {
    bool asked = false;
};
bool& GhostAsked() {
    return EngineContext::Current().kept.Get<GhostAsk>().asked;
}

// The wall time is the one figure a replay cannot repeat.
std::string WithoutWallTime(std::string line) {
    if (size_t at = line.find(", wall seconds"); at != std::string::npos) line.resize(at);
    return line;
}
}  // namespace

RunningGame::~RunningGame() {
    if (scratchDir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(scratchDir, ec);
}

int RunningGame::Start() {
    const AssetJson settings = AssetJson::Load("config/settings.json");
    const bool replaying = !o.replayFile.empty();
    if (replaying) {
        if (std::string why; !Replay::Load(o.replayFile, replay, why)) {
            if (o.verify)
                std::printf("not verified: %s\n", why.c_str());
            else
                std::fprintf(stderr, "spear-ragdoll: cannot replay %s: %s\n", o.replayFile.c_str(),
                             why.c_str());
            return 2;
        }
        // Never the player's save, log or analytics: a folder that goes with the replay.
        std::string templ = (std::filesystem::temp_directory_path() / "spear-replay-XXXXXX");
        if (!mkdtemp(templ.data())) {
            std::fprintf(stderr, "spear-ragdoll: no scratch folder for the replay\n");
            return 1;
        }
        scratchDir = o.dataDir = templ;
        o.seed = replay.seed;
        o.width = replay.width;
        o.height = replay.height;
        o.scene = replay.scene;
        o.ads = replay.ads;
    }
    dataDir = DataDir(o);
    const std::string logName = DataFileName(settings, "logFile", "game.log");
    const std::string saveName = DataFileName(settings, "saveFile", "save.db");
    const std::string analyticsName = DataFileName(settings, "analyticsFile", "analytics.jsonl");
    // A folder asked for by name that cannot hold the save would have the session played for
    // nothing; without one the player's own folder is used whatever its state.
    if (!o.dataDir.empty() && !replaying)
        if (std::string problem = DataFolderProblem(dataDir, saveName); !problem.empty()) {
            std::fprintf(stderr,
                         "spear-ragdoll: --data-dir takes a folder the game can write to, got "
                         "'%s' (%s)\n",
                         dataDir.c_str(), problem.c_str());
            return 2;
        }
    Log::OpenFile(dataDir + "/" + logName);

    if (replaying) {
        scratchStore = std::make_unique<MemoryStore>();
        for (auto& [key, value] : replay.startKeys) scratchStore->SetInt(key, value);
        Prefs::Install(scratchStore.get());
    } else {
        store = SqliteStore::Open(dataDir + "/" + saveName);
        Prefs::Install(store.get());
        store->OnCommitFailed(ShowSaveFailure);
    }
    analytics = std::make_unique<JsonLinesAnalytics>(dataDir + "/" + analyticsName);
    Analytics::Install(analytics.get());

    // The promotion catalogue and pictures come over the network through this one.
    http = std::make_unique<SystemHttp>();
    Http::Install(http.get());

    // The game's own videos stand in for an ad network.
    HouseAds::Mode adsMode = HouseAds::Mode::Ready;
    HouseAds::ParseMode(o.ads, adsMode);
    houseAds =
        std::make_unique<HouseAds>(adsMode, settings.value("houseVideoSeconds", 4.f, 0.5f, 120.f));
    Ads::Install(houseAds.get());

    if (!o.seed) o.seed = uint32_t(std::time(nullptr));
    Random::Seed(*o.seed);
    RegisterGameContent();

    stats.Mark("save and settings");
    engine.KeepPicturesIn(dataDir + "/pictures",
                          uintmax_t(settings.value("pictureCacheMegabytes", 64, 1, 4096)) << 20);
    // A phone's full pixel ratio costs more drawing than its frame has time for.
    Host::LimitPagePixels(settings.value("pageMaxDrawnPixels", 1000000, 1, 100000000));
    if (!engine.Init({o.headless, o.width, o.height, "Spear Ragdoll"})) return 1;
    stats.Mark("engine");
    if (const int largest = engine.LargestTexture(); o.width > largest || o.height > largest) {
        std::fprintf(stderr,
                     "spear-ragdoll: --size %dx%d is past this renderer's largest texture, "
                     "%dx%d\n",
                     o.width, o.height, largest, largest);
        return 2;
    }

    // A replay's screen is the size it was recorded at, whatever the window's.
    if (replaying) engine.HoldScreenSize(replay.width, replay.height);
    scene = o.scene.empty() ? settings.value("startScene", "SinglePlayer") : o.scene;
    if (o.autoplay || replaying) Log::SetStderrLevel(LogLevel::Warning);
    if (!World::HasScene(scene)) {
        if (o.scene.empty())
            throw AssetError(settings["startScene"].where() + ": no scene named \"" + scene + "\"");
        std::fprintf(stderr, "spear-ragdoll: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    if (!o.sets.empty()) {
        Prefs::Batch given;
        // On a fresh save the game first stores its first-launch defaults, so that the
        // values given on the command line are not overwritten by them.
        if (Prefs::GetInt("Login") == 0) {
            World firstLaunch;
            firstLaunch.LoadScene("SinglePlayer");
            firstLaunch.Step();
        }
        for (auto& [key, value] : o.sets) {
            // Stored all the same: support may set a key this build does not know yet.
            if (!StoredKeys::IsKnown(key))
                Log::Warning("--set " + key + ": the game never reads this key (nearest known: " +
                             StoredKeys::Nearest(key) + "); stored all the same");
            Prefs::SetInt(key, value);
        }
    }
    if (!o.opponent.empty()) {
        const int level = o.opponent == "easy" ? 0 : o.opponent == "normal" ? 1 : 2;
        Prefs::Batch chosen;
        Prefs::SetInt(GameConfig::TextDuelVsComputer, 1);
        Prefs::SetInt(GameConfig::TextDuelDifficulty, level);
    }
    // A step of 0 would never advance the clock, and a huge one skips every collision.
    fixedStep = settings.value("fixedStepSeconds", 1.f / 60.f, 0.001f, 0.1f);
    maxSteps = settings.value("maxStepsPerFrame", 5, 1, 60);
    if (replaying) {
        DailyChallenge::ParseDate(replay.today, today);
        player = std::make_unique<ReplayPlayer>(replay.events);
    } else if (!o.daily.empty()) {
        DailyChallenge::ParseDate(o.daily, today);
    } else {
        today = DailyChallenge::UtcToday();
    }
    BeginSession(*o.seed);
    return 0;
}

void RunningGame::BeginSession(uint32_t seed) {
    // A run is played again from here: the same seed, input, day and save give the same run.
    Input::Reset();
    Interstitials::ResetClock();
    DailyChallenge::SetToday(today);
    sessionSeed = seed;
    Random::Seed(seed);
    BotDice().Seed(seed ^ 0x9e3779b9u);
    startKeys = Prefs::Get().AllEntries();
    keptUpTo = 0;
    tally = RunTally();
    screenWidth = Screen::width;
    screenHeight = Screen::height;
    world = std::make_unique<World>();
    world->time.deltaTime = fixedStep;
    if (player) {
        replayedHttp = std::make_unique<ReplayedHttp>(replay.answers, world->time.frameCount);
        Http::Install(replayedHttp.get());
    } else {
        recorder = std::make_unique<ReplayRecorder>(world->time.frameCount);
        recordedHttp = std::make_unique<RecordedHttp>(*http, world->time.frameCount);
        Http::Install(recordedHttp.get());
    }
    const std::string sceneToLoad = ghost ? replay.scene : scene;
    world->LoadScene(sceneToLoad);
    if (player && !o.verify) {
        // Over the run shown, taking no press: the replayed presses reach the run as they did.
        GameObject* banner = BuildUi(*world, "replay");
        // It stays up when the run shown goes from the title to the field.
        if (banner) world->DontDestroyOnLoad(*banner);
        ghostBanner = banner ? &UiPart<UIText>(*banner, "txtReplayBanner") : nullptr;
        if (ghostBanner && !ghost) ghostBanner->text = "REPLAY  -  " + replay.today;
    }
    const bool replaying = player != nullptr;
    botKind = replaying                    ? (ghost ? "" : replay.bot)
              : !o.autoplay                ? ""
              : sceneToLoad == "TwoPlayer" ? "duel"
                                           : "autoplay";
    if (botKind == "duel") {
        duelBot = std::make_unique<DuelAutoPlayer>();
        duelBot->spreadDegrees = o.spread;
        duelBot->duelsToPlay = o.duels;
        duelBot->watchOnly = replaying;
        duelBot->printDuels = !o.verify;
    } else if (botKind == "autoplay") {
        bot = std::make_unique<AutoPlayer>();
        bot->spreadDegrees = o.spread;
        bot->watchOnly = replaying;
        bot->playDaily = !o.daily.empty();
    }
    stats.Mark("scene loaded");
    loop = std::make_unique<GameLoop>(o, engine, *world, bot.get(), maxSteps, stats);
    loop->SetDuelBot(duelBot.get());
    if (replaying) {
        loop->SetPlayback(player.get(), replay.endStep);
        loop->SetRecording(nullptr, &tally, nullptr);
    } else {
        loop->SetRecording(recorder.get(), &tally, [this] { KeepRun(tally.current()); });
    }
}

void RunningGame::EndSession() {
    loop.reset();
    bot.reset();
    duelBot.reset();
    recorder.reset();
    player.reset();
    Http::Install(http.get());
    recordedHttp.reset();
    replayedHttp.reset();
    ghostBanner = nullptr;
    world.reset();
}

void RunningGame::StartGhost() {
    GhostAsked() = false;
    const std::string last = ReplayShelf(dataDir).LastRun();
    std::string why;
    if (last.empty() || !Replay::Load(last, replay, why)) {
        Log::Warning("No run to replay" + (why.empty() ? std::string() : ": " + why));
        return;
    }
    Prefs::Save();
    EndSession();
    scratchStore = std::make_unique<MemoryStore>();
    for (auto& [key, value] : replay.startKeys) scratchStore->SetInt(key, value);
    Prefs::Install(scratchStore.get());
    DailyChallenge::ParseDate(replay.today, today);
    ghost = true;
    ghostSpeed = 1;
    ownWidth = Screen::width;
    ownHeight = Screen::height;
    engine.HoldScreenSize(replay.width, replay.height);
    player = std::make_unique<ReplayPlayer>(replay.events);
    BeginSession(replay.seed);
}

void RunningGame::EndGhost() {
    ghostLine = WithoutWallTime(RunLine(0));
    // Skipped, it ends early: only a ghost shown to its end can be checked.
    ghostMismatch = world->time.frameCount < replay.endStep ? "" : Mismatch();
    if (!ghostMismatch.empty()) Log::Warning("The replay went another way: " + ghostMismatch);
    EndSession();
    ghost = false;
    engine.HoldScreenSize(0, 0);
    if (o.headless) engine.Resize(ownWidth, ownHeight);
    Prefs::Install(store.get());
    scratchStore.reset();
    today = o.daily.empty() ? DailyChallenge::UtcToday() : today;
    if (!o.daily.empty()) DailyChallenge::ParseDate(o.daily, today);
    // A new session on the player's save, recorded from its own start.
    BeginSession(sessionSeed * 1664525u + 1013904223u);
}

bool RunningGame::GhostFrame() {
    const uint64_t step = world->time.frameCount;
    if (player->TakeLivePresses() > 0) {
        if (ghostSpeed == 1 && step >= replay.runStartStep)
            ghostSpeed = 2;
        else
            return false;  // a second tap: skipped
    }
    // The session before the run is caught up at once; the run itself at 1x or 2x.
    loop->SetSpeed(step < replay.runStartStep ? 0 : ghostSpeed);
    if (UIText* banner = ghostBanner.get())
        banner->text = ghostSpeed == 1 ? "REPLAY 1x  -  tap: 2x" : "REPLAY 2x  -  tap: skip";
    return loop->Frame() && world->time.frameCount < replay.endStep;
}

std::string RunningGame::RunLine(double wallSeconds) const {
    const long long frames = (long long)world->time.frameCount;
    if (bot) return bot->Summary(frames, wallSeconds);
    const std::string opponent = player ? replay.opponent : o.opponent;
    if (duelBot) return duelBot->Summary(opponent, frames, wallSeconds);
    return "run: " + tally.current().Line() + ", frames " + std::to_string(frames);
}

void RunningGame::KeepRun(const RunFigures& figures) {
    Replay r;
    r.build = BuildIdentity();
    r.seed = sessionSeed;
    r.width = screenWidth;
    r.height = screenHeight;
    r.scene = scene;
    r.ads = o.ads;
    r.bot = botKind;
    r.opponent = o.opponent;
    r.today = DailyChallenge::DateText(today);
    if (figures.daily) r.daily = r.today;
    r.startKeys = startKeys;
    r.events = recorder->events();
    r.answers = recordedHttp->answers();
    r.runStartStep = figures.startStep;
    r.endStep = world->time.frameCount;
    r.summary = WithoutWallTime(RunLine(0));
    r.score = figures.score;
    r.kills = figures.kills;
    r.level = figures.level;
    r.endKeys = Replay::Changed(startKeys, Prefs::Get().AllEntries());
    ReplayShelf(dataDir).Keep(r);
    keptUpTo = r.endStep;
}

std::string RunningGame::Mismatch() const {
    const RunFigures& f = tally.current();
    std::string why;
    if (world->time.frameCount != replay.endStep)
        why += "it ended after " + std::to_string(world->time.frameCount) + " steps, not " +
               std::to_string(replay.endStep) + "; ";
    if (f.score != replay.score || f.kills != replay.kills || f.level != replay.level)
        why += "it came to " + f.Line() + ", the file says score " + std::to_string(replay.score) +
               ", kills " + std::to_string(replay.kills) + ", level " +
               std::to_string(replay.level) + "; ";
    if (WithoutWallTime(RunLine(0)) != replay.summary)
        why += "its line reads '" + WithoutWallTime(RunLine(0)) + "', the file's '" +
               replay.summary + "'; ";
    if (Replay::Changed(replay.startKeys, Prefs::Get().AllEntries()) != replay.endKeys)
        why += "the save's keys came out differently; ";
    if (!why.empty()) why.resize(why.size() - 2);
    return why;
}

int RunningGame::Finish() {
    Prefs::Save();
    const double wall = Engine::Now() - loop->wallStart();
    if (!player) {
        if (bot || duelBot) std::printf("%s\n", RunLine(wall).c_str());
        if (!o.daily.empty())
            std::printf("daily: %s, level %d, tries %d of %d, best %d, streak %d\n",
                        o.daily.c_str(), DailyChallenge::LevelNumber(today),
                        DailyChallenge::kTries - DailyChallenge::TriesLeft(),
                        DailyChallenge::kTries, DailyChallenge::BestToday(),
                        DailyChallenge::Streak());
        // A run cut short, or the bot's whole session as its line tells it.
        if (world->time.frameCount > keptUpTo && (tally.inRun() || bot || duelBot))
            KeepRun(tally.current());
        return loop->exitCode();
    }
    const std::string why = Mismatch();
    if (o.verify) {
        if (why.empty())
            std::printf("verified: %s\n", tally.current().Line().c_str());
        else
            std::printf("not verified: %s\n", why.c_str());
        return why.empty() ? 0 : 1;
    }
    std::printf("%s\n", RunLine(wall).c_str());
    if (!why.empty())
        std::fprintf(stderr, "spear-ragdoll: the replay went another way: %s\n", why.c_str());
    return why.empty() ? loop->exitCode() : 1;
}

bool RunningGame::DailyDone() const {
    GameManager* gm = GameManager::Instance();
    return !o.daily.empty() && !player && gm && gm->gameState == GAME_STATE::LOSE &&
           DailyChallenge::TriesLeft() == 0;
}

bool RunningGame::Frame() {
    if (ghost) {
        if (!GhostFrame()) EndGhost();
        return true;
    }
    if (!loop->Frame() || DailyDone()) return false;
    if (GhostAsked()) StartGhost();
    // A page's scripts read what is shown, ten times a second.
    if (Host::InBrowser() && Engine::Now() >= nextStatus) {
        Host::PublishStatus(PageStatus(*world));
        nextStatus = Engine::Now() + 0.1;
    }
    return true;
}

void AskForReplayOfLastRun() {
    GhostAsked() = true;
}

GameSession::GameSession(const Options& options) : game_(std::make_unique<RunningGame>(options)) {}

GameSession::~GameSession() = default;

int GameSession::Start() {
    return game_->Start();
}

bool GameSession::Frame() {
    return game_->Frame();
}

void GameSession::Wait() {
    if (!game_->o.headless) game_->engine.WaitForEvent(game_->loop->SecondsToNextStep());
}

int GameSession::Finish() {
    return game_->Finish();
}

World& GameSession::world() const {
    return *game_->world;
}

Engine& GameSession::engine() const {
    return game_->engine;
}

bool GameSession::showingReplay() const {
    return game_->ghost;
}

const std::string& GameSession::lastReplayLine() const {
    return game_->ghostLine;
}

const std::string& GameSession::lastReplayMismatch() const {
    return game_->ghostMismatch;
}

int RunGame(const Options& o) {
    auto session = std::make_unique<GameSession>(o);
    if (const int status = session->Start()) return status;
    GameSession& s = *session;
    Host::RunFrames([&s] { return s.Frame(); }, [&s] { s.Wait(); });
    return s.Finish();
}
