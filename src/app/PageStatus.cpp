/*
 * Takes a snapshot of the world and returns it as one line of JSON. The scene, the frame count,
 * the level, the active buttons and toggles and the video flag are always there; state and score
 * need a running GameManager, and the aim also needs a thrower who can throw and an enemy to hit.
 * Scripts should therefore test for those keys before reading them.
 */
#include "app/PageStatus.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"
#include "characters/CharacterBase.h"
#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "session/GameManager.h"

namespace {
// Scripts see these words, so renaming one changes what they must look for.
const char* StateName(GAME_STATE state) {
    switch (state) {
        case GAME_STATE::PLAYING:
            return "playing";
        case GAME_STATE::PAUSE:
            return "paused";
        case GAME_STATE::LOSE:
            return "lost";
        case GAME_STATE::WIN:
            return "won";
        case GAME_STATE::TUTORIAL:
            return "tutorial";
        case GAME_STATE::IDLE:
            return "idle";
    }
    return "unknown";
}

// Whole pixels, halves rounded away from zero; the two numbers become a JSON array.
nlohmann::json Point(Vec2 p) {
    return {std::lround(p.x), std::lround(p.y)};
}

// Where a spear kills: the top of the head, or a boss's chest (its helmet turns spears away).
Vec3 Target(const CharacterBase& enemy) {
    // A boss without a torso part falls through to the head. The head is used unchecked, so
    // callers must make sure it exists, as AddAim does. The offset is in the head's own space and
    // so follows its tilt.
    if (GameObject* torso = enemy.ragdoll.part(RagdollPart::Body); enemy.mIsBoss && torso)
        return torso->transform().position();
    return enemy.ragdoll.part(RagdollPart::Head)->transform().TransformPoint({0, 0.28f, 0});
}

// How to throw at the nearest living enemy, when the thrower holds a spear.
void AddAim(const GameManager& gm, nlohmann::json& status) {
    ThrowerBase* thrower = gm.thrower();
    Camera* camera = Camera::main();
    if (!thrower || !camera || !thrower->IsAlive() || !thrower->mIsHaveArrow ||
        !thrower->mIsCanShot)
        return;
    const float throwerX = thrower->transform().position().x;
    const CharacterBase* nearest = nullptr;
    Vec3 target{};
    for (const auto& ref : gm.lstEnemy) {
        const CharacterBase* e = ref.get();
        if (!e || !e->IsAlive() || !e->ragdoll.part(RagdollPart::Head) ||
            !e->gameObject().activeInHierarchy())
            continue;
        const Vec3 p = Target(*e);
        // Distance counts along x only: with the thrower at 0 and enemies at 5 and -3, the one at
        // -3 is taken. On a tie the earlier in the list stays.
        if (!nearest || std::fabs(p.x - throwerX) < std::fabs(target.x - throwerX))
            nearest = e, target = p;
    }
    Vec3 press, pull;
    // When no throw can be planned, the "aim" key is simply left out.
    if (!nearest || !AutoPlayer::PlanThrow(*thrower, target, 0, 1, press, pull)) return;
    status["aim"] = {{"press", Point(camera->WorldToScreenPoint(press))},
                     {"pull", Point(camera->WorldToScreenPoint(pull))}};
}
}  // namespace

std::string PageStatus(const World& world) {
    nlohmann::json status = {{"scene", world.sceneName()},
                             {"frames", world.time.frameCount},
                             {"level", Prefs::GetInt(GameConfig::TextLevel)},
                             {"buttons", nlohmann::json::object()},
                             {"toggles", nlohmann::json::object()}};
    // Names are the keys, so of two active buttons with one name the later replaces the earlier. A
    // button without a UIRect has no place to report and is skipped.
    world.ForEachActive<UIButton>([&](UIButton& button) {
        if (auto* rect = button.gameObject().GetComponent<UIRect>())
            status["buttons"][button.gameObject().name] = Point(rect->ScreenCenter());
    });
    world.ForEachActive<UIToggle>([&](UIToggle& toggle) {
        if (auto* rect = toggle.gameObject().GetComponent<UIRect>())
            status["toggles"][toggle.gameObject().name] = {{"at", Point(rect->ScreenCenter())},
                                                           {"on", toggle.isOn()}};
    });
    // The game's own video covers the screen and takes every tap until it closes.
    const GameObject* video = world.FindObject("HouseAdOverlay");
    status["video"] = video && video->activeInHierarchy();
    if (GameManager* gm = GameManager::Instance()) {
        status["state"] = StateName(gm->gameState);
        status["score"] = gm->score;
        AddAim(*gm, status);
    }
    // Compact output without line breaks. Bytes that are not valid UTF-8, in an object's name for
    // instance, are replaced instead of making dump throw.
    return status.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
