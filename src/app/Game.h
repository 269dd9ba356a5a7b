// Start-up and the main loop: the save, the log, the window, then step and draw.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"

class AutoPlayer;
class DuelAutoPlayer;
class Engine;
class ReplayPlayer;
class ReplayRecorder;
class RunTally;
class World;

struct RunningGame;

// A game started as the command line says, played one pass at a time: the loop of RunGame,
// and tests that play the whole game (what it records, the replays it shows) as a player.
class GameSession {
  public:
    explicit GameSession(const Options& options);
    ~GameSession();
    // 0 when the game can run, else the exit status.
    int Start();
    // One pass of the game (or of the replay shown); false once the game should end.
    bool Frame();
    // In a window, until the next step is due or an event comes.
    void Wait();
    // Prints the run's line; the exit status.
    int Finish();
    World& world() const;
    Engine& engine() const;
    // REPLAY LAST RUN is showing the last run.
    bool showingReplay() const;
    // The line the last replay shown came to, and how it went another way than its file
    // ("" when it did not, or when it was skipped before its end).
    const std::string& lastReplayLine() const;
    const std::string& lastReplayMismatch() const;

  private:
    std::unique_ptr<RunningGame> game_;
};

int RunGame(const Options& options);

// --stats: the start-up timeline (milliseconds since the process started), then every five
// seconds the CPU time the game took per second of wall time, its steps, the frames listed
// (a frame is listed only when something drawn may have changed) and those drawn (listed
// and unlike the one on the screen).
class RunStats {
  public:
    explicit RunStats(bool on);
    void Mark(const char* what);
    // A pass's steps and whether it drew; `complete`: what it drew showed every picture in
    // full, none of them still a preview; `framesListed`: the engine's count so far.
    void Pass(int steps, bool drew, bool complete, uint64_t framesListed);

  private:
    static double CpuSeconds();
    static constexpr double kPeriod = 5;
    bool on_;
    double last_;
    bool firstFrameShown_ = false, completeFrameShown_ = false;
    double periodStart_ = 0, periodCpu_ = 0;
    uint64_t periodListed_ = 0;
    int steps_ = 0, drawn_ = 0;
};

// The main loop one pass at a time: a window waits between passes for the next event or
// step, headless runs go as fast as they can, a browser calls Frame() once per frame.
class GameLoop {
  public:
    GameLoop(const Options& o, Engine& engine, World& world, AutoPlayer* bot, int maxSteps,
             RunStats& stats);
    // Events, the steps that are due, and a drawing when the picture changed; false once
    // the game should end.
    bool Frame();
    // Until the next fixed step is due (0 or less: now).
    double SecondsToNextStep() const;
    // The duel's bot, which plays until its duels are done.
    void SetDuelBot(DuelAutoPlayer* bot) { duelBot_ = bot; }
    // Records every event before the step it comes before, and calls `runEnded` after the
    // step a run or a duel ended on.
    void SetRecording(ReplayRecorder* recorder, RunTally* tally, std::function<void()> runEnded);
    // Plays a recording back until `endStep` steps are done, instead of the live input.
    void SetPlayback(ReplayPlayer* player, uint64_t endStep);
    // Steps per step due (a replay at 2x); 0: as many as a frame's time allows.
    void SetSpeed(int speed) { speed_ = speed; }
    int exitCode() const { return exitCode_; }
    double wallStart() const { return wallStart_; }

  private:
    // One step with what comes before and after it; false once a replay has no more.
    bool Step();
    const Options& o_;
    Engine& engine_;
    World& world_;
    AutoPlayer* bot_;
    DuelAutoPlayer* duelBot_ = nullptr;
    ReplayRecorder* recorder_ = nullptr;
    RunTally* tally_ = nullptr;
    std::function<void()> runEnded_;
    ReplayPlayer* player_ = nullptr;
    uint64_t endStep_ = 0;
    int speed_ = 1;
    int maxSteps_;
    // Wall seconds per step: the world's own step, which a slow finish shortens, is game time.
    double wallStep_;
    int heldFrames_ = 0;  // frames of hit-stop still to hold
    RunStats& stats_;
    bool screenshotPending_;
    bool firstPass_ = true;
    bool covered_ = false;                // the page covers the game
    int recordedWidth_, recordedHeight_;  // the screen's size the recording knows
    int exitCode_ = 0;
    double wallStart_, last_, lag_ = 0;
};

// Leaving the game (another app, a lost focus, a page covered) pauses a run or a duel on its
// pause panel and stops the music; coming back leaves it paused until the player resumes it.
void ApplicationPaused(bool paused);

// Tells the player on the message box of the screen in front of them that the save failed;
// false while no screen with a message box is up.
bool ShowSaveFailure();

// REPLAY LAST RUN on the result panel: the last run kept plays back (1x; a tap: 2x, another:
// skip) once the frame is over, then the game starts again on the single-player menu.
void AskForReplayOfLastRun();
