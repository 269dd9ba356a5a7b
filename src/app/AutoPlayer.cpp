#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "characters/Character.h"
#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "session/GameManager.h"

void AutoPlayer::BeforeStep() {
    if (mStartLevel < 0) mStartLevel = std::max(1, Prefs::GetInt(GameConfig::TextLevel));
    Count();
    if (watchOnly) return HearPurchases();
    WatchProgress();
    TrackTarget();
    if (mFinger.LiftTap()) return;
    if (!mFinger.Throwing() && PressPanelButton()) return;
    GameManager* gm = GameManager::Instance();
    if (gm && (gm->gameState == GAME_STATE::PLAYING || mFinger.Throwing())) Throw();
}

// The button a player would press on what the screen shows now (the topmost panel first),
// or null while nothing asks for a press. A running video is watched to the end.
GameObject* AutoPlayer::Shown(const char* name) const {
    ObjectName& key = mNames.try_emplace(name, name).first->second;
    return World::Current().FindObject(key);
}

GameObject* AutoPlayer::ButtonToPress() const {
    auto shown = [this](const char* name) { return Shown(name); };
    if (shown("HouseAdOverlay")) return nullptr;
    if (GameObject* b = shown("BtnQuestOk")) return b;
    if (GameObject* b = shown("BtnRateLater")) return b;
    if (GameObject* b = shown("BtnSkip")) return b;
    // One video per revive offer: when it did not come through, the run ends.
    if (shown("RivivePanel")) return shown(mAskedRevive ? "BtnReviveNo" : "BtnReviveYes");
    if (GameObject* b = shown("PanelReward")) return b;
    if (GameObject* b = shown("BtnResultPlay")) return b;
    if (GameObject* b = shown("BtnResume")) return b;
    if (GameObject* b = SpearButtonToPress()) return b;
    // Bonuses waiting on the achievements list are claimed before the next run; the waiting
    // ones head the list.
    if (shown("PanelAchievements")) {
        if (GameObject* b = shown("BtnClaim")) return b;
        return shown("BtnAchievementsClose");
    }
    if (shown("AchievementsBadge")) return shown("BtnAchievements");
    if (playDaily) {
        if (GameObject* b = shown("BtnDailyPlay")) return b;
        if (GameObject* b = shown("BtnDaily")) return b;
    }
    if (GameObject* b = shown("BtnPlay")) return b;
    return shown("BtnSinglePlayer");
}

namespace {
// The part's alpha as drawn: its own image or text times every group above it.
float DrawnAlpha(GameObject& part) {
    float alpha = 1;
    if (auto* img = part.GetComponent<UIImage>()) alpha *= img->color.a;
    for (Transform* t = &part.transform(); t; t = t->parent())
        if (auto* group = t->gameObject().GetComponent<CanvasGroup>()) alpha *= group->alpha;
    return alpha;
}
}  // namespace

bool AutoPlayer::TapPointOn(GameObject& button, Vec2& at) {
    auto* rect = button.GetComponent<UIRect>();
    if (!button.activeInHierarchy() || !rect || DrawnAlpha(button) < 0.5f) return false;
    Vec2 min, max;
    rect->Corners(min, max);
    const Vec2 careless =
        min + (max - min) * Vec2(BotDice().Range(0.25f, 0.75f), BotDice().Range(0.25f, 0.75f));
    World& world = World::Current();
    for (const Vec2& canvas : {careless, (min + max) * 0.5f}) {
        const Vec2 p = Canvas::ToScreen({canvas.x, canvas.y, 0});
        const bool onScreen =
            p.x >= 0 && p.y >= 0 && p.x < float(Screen::width) && p.y < float(Screen::height);
        if (onScreen && PressTargetAt(world, p) == &button) {
            at = p;
            return true;
        }
    }
    return false;
}

bool AutoPlayer::PressPanelButton() {
    if (!Shown("RivivePanel")) mAskedRevive = false;
    HearPurchases();
    GameObject* button = ShopButtonToPress();
    if (!button) button = ButtonToPress();
    Vec2 at;
    // What cannot be seen or reached is not there for a finger.
    if (button && !TapPointOn(*button, at)) button = nullptr;
    if (button != mWaitingFor.get()) {
        mWaitingFor = button;
        mFrames = 0;
    }
    if (!button) return false;
    // A person waits for a panel to settle before tapping it.
    if (++mFrames < 45) return true;
    mFrames = 0;
    mFinger.Tap(at);
    mLastChangeAt = World::Current().time.time;
    if (button->name == "BtnReviveYes") mAskedRevive = true;
    return true;
}

CharacterBase* AutoPlayer::PickTarget(Vec3& head) const {
    GameManager* gm = GameManager::Instance();
    float best = 1e9f;
    CharacterBase* found = nullptr;
    for (auto& ref : gm->lstEnemy) {
        CharacterBase* e = ref.get();
        if (!e || !e->IsAlive() || !e->ragdoll.part(RagdollPart::Head) ||
            !e->gameObject().activeInHierarchy())
            continue;
        Vec3 p = e->ragdoll.part(RagdollPart::Head)->transform().TransformPoint({0, 0.28f, 0});
        // A player aims only at what the screen shows.
        if (std::fabs(p.x) > GameManager::screenSzie().x ||
            std::fabs(p.y) > GameManager::screenSzie().y)
            continue;
        float d = std::fabs(p.x - gm->spear->transform().position().x);
        if (d < best) best = d, head = p, found = e;
    }
    return found;
}

// Watches the target's head between frames, as an eye would, to see how fast it moves.
void AutoPlayer::TrackTarget() {
    Vec3 head;
    CharacterBase* nearest = GameManager::Instance() ? PickTarget(head) : nullptr;
    const float dt = World::Current().time.deltaTime;
    if (nearest && mTracked.get() == nearest)
        mTrackedVelocity = Vec2(head - mTrackedAt) / dt;
    else
        mTrackedVelocity = {};
    mTracked = nearest;
    mTrackedAt = head;
}

void AutoPlayer::Throw() {
    GameManager* gm = GameManager::Instance();
    ThrowerBase* thrower = gm->thrower();
    if (!thrower) return;
    if (mFinger.Throwing()) {
        mFinger.StepThrow();
        return;
    }
    Vec3 head, press, pull;
    if (!thrower->IsAlive() || !thrower->mIsHaveArrow || !thrower->mIsCanShot ||
        thrower->state == CHAR_STATE::FREEZE || !PickTarget(head))
        return;
    if (!PlanThrow(*thrower, head, BotDice().Range(-spreadDegrees, spreadDegrees),
                   1 + BotDice().Range(-speedSpread, speedSpread), press, pull, mTrackedVelocity))
        return;
    mFinger.StartThrow(press, pull);
    mLastChangeAt = World::Current().time.time;
}

// The release comes this long after the finger lets go (the throwing clip's event), plus the
// frames the bot spends dragging.
constexpr float kWindUpSeconds = 0.12f + 16 / 60.f;

bool AutoPlayer::PlanThrow(const ThrowerBase& thrower, const Vec3& aimAt, float angleError,
                           float speedScale, Vec3& press, Vec3& pull, Vec2 targetVelocity) {
    if (!thrower.posInitArrow || !thrower.body1) return false;
    PlanThrow(thrower.transform().position(), thrower.body1->transform(), *thrower.posInitArrow,
              aimAt, angleError, speedScale, press, pull, targetVelocity);
    return true;
}

void AutoPlayer::PlanThrow(const Vec3& standing, const Transform& torso, const Transform& hand,
                           const Vec3& aimAt, float angleError, float speedScale, Vec3& press,
                           Vec3& pull, Vec2 targetVelocity) {
    // The spear leaves from the holding point, turned with the upper body to the aim: find
    // the aim and the launch point together.
    const Vec3 pivot = torso.position();
    const Vec3 hold = hand.position() - pivot;
    const float current = AngleOf(Vec2(torso.right()));
    float angle = 0, speed = 0;
    Vec3 target = aimAt;
    for (int i = 0; i < 4; ++i) {
        const float turn = (angle - current) * kDegToRad;
        const Vec3 start = pivot + Vec3(hold.x * std::cos(turn) - hold.y * std::sin(turn),
                                        hold.x * std::sin(turn) + hold.y * std::cos(turn), 0);
        const Vec2 v = ThrowerBase::LobVelocity(start, target, lobHeight);
        angle = AngleOf(v);
        speed = glm::length(v);
        // Where the target will be when the spear comes down (the throw's wind-up included).
        const float flight = std::fabs(v.x) > 1e-3f ? (target.x - start.x) / v.x : 0.f;
        target = aimAt + Vec3(targetVelocity * (flight + kWindUpSeconds), 0);
    }
    angle = std::clamp(angle + angleError, -85.f, 85.f);
    const float drag = std::max(ThrowerBase::DragFor(speed * speedScale), 0.25f);
    // Slingshot: the finger goes back from the press point, away from the target.
    const float a = angle * kDegToRad;
    press = standing + Vec3(1.5f, 0.5f, 0);
    pull = press - Vec3(std::cos(a), std::sin(a), 0) * drag;
}

void AutoPlayer::Count() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int level = Prefs::GetInt(GameConfig::TextLevel);
    mStats.levelsCompleted = std::max(0, level - mStartLevel);
    const bool dead = gm->spear && !gm->spear->Alive();
    if (dead && !mPlayerWasDead) ++mStats.playerDeaths;
    mPlayerWasDead = dead;
    // The game tells each paid kill: one spawned and struck within a single step counts too.
    if (!gm->onKillPaid) gm->onKillPaid = [this](const Kill& kill) { CountKill(kill); };
    if (mLastCoin >= 0 && gm->coin > mLastCoin) mStats.coinsEarned += gm->coin - mLastCoin;
    if (mLastCoin >= 0 && gm->coin < mLastCoin) mStats.coinsSpent += mLastCoin - gm->coin;
    mLastCoin = gm->coin;
    const int scoreGain = gm->score - mLastScore;
    mLastScore = gm->score;
    if (scoreGain > 0) mStats.score += scoreGain;
}

void AutoPlayer::CountKill(const Kill& kill) {
    ++mStats.kills;
    mLastKillAt = World::Current().time.time;
    if (kill.headshot) ++mStats.headshots;
    if (kill.kind == PropertyType::NumberKillArcher) ++mStats.killsArcher;
    if (kill.kind == PropertyType::NumberKillRunner) ++mStats.killsRunner;
    if (kill.kind == PropertyType::NumberKillMagic) ++mStats.killsMagic;
}

std::string AutoPlayer::Summary(long long frames, double wallSeconds) const {
    GameManager* gm = GameManager::Instance();
    char line[400];
    std::snprintf(line, sizeof line,
                  "autoplay: levels completed %d, kills %d (archers %d, runners %d, casters %d), "
                  "headshots %d, player deaths %d, score %d (best %d), coins %d, last kill at "
                  "%.1f s, bought %d (coins earned %d, spent %d), frames %lld, wall seconds %.2f",
                  mStats.levelsCompleted, mStats.kills, mStats.killsArcher, mStats.killsRunner,
                  mStats.killsMagic, mStats.headshots, mStats.playerDeaths, mStats.score,
                  Prefs::GetInt("BestScore"), gm ? gm->coin : 0, mLastKillAt, mStats.bought,
                  mStats.coinsEarned, mStats.coinsSpent, frames, wallSeconds);
    return line;
}

const char* AutoPlayer::TopPanel() const {
    // Topmost first: what covers the others is what the player looks at.
    static const char* kPanels[] = {"HouseAdOverlay", "PanelQuest",    "RateUs",
                                    "PanelTutorial",  "RivivePanel",   "PanelGetShield",
                                    "PanelReward",    "PanelSetting",  "PanelPause",
                                    "PanelResult",    "PanelMainMenu", "PanelInGame"};
    for (const char* name : kPanels)
        if (Shown(name)) return name;
    return nullptr;
}

std::string AutoPlayer::ScreenName() const {
    const char* panel = TopPanel();
    return panel ? panel : World::Current().sceneName();
}

// Everything a player would notice change: the screen, the run's numbers, the field.
void AutoPlayer::WatchProgress() {
    Look look;
    look.panel = TopPanel();
    if (!look.panel) look.scene = World::Current().sceneName();
    if (GameManager* gm = GameManager::Instance())
        look.run = std::array<int, 6>{int(gm->gameState),
                                      gm->score,
                                      gm->coin,
                                      gm->level,
                                      int(gm->lstEnemy.size()),
                                      gm->spear ? gm->spear->LifeLeft() : kNoThrower};
    if (look != mLastLook) {
        mLastLook = std::move(look);
        mLastChangeAt = World::Current().time.time;
    }
}

bool AutoPlayer::IsStuck() const {
    return World::Current().time.time - mLastChangeAt >= stuckSeconds;
}

std::string AutoPlayer::StuckLine() const {
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: stuck on %s at %.1f s", ScreenName().c_str(),
                  World::Current().time.time);
    return line;
}
