/*
 * Gives a hit its pause, buzz and colour flash through one component per world, made when first
 * needed. The static calls find that component; Begin starts a flash, OnUpdate counts it down and
 * restores the colour.
 */
#include "hits/HitFeedback.h"

#include <algorithm>

#include "hits/SlowMotion.h"
#include "platform/AssetJson.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/Store.h"
#include "platform/World.h"

HitFeedback& HitFeedback::In(World& world) {
    if (HitFeedback* feedback = world.FindFirstActive<HitFeedback>()) return *feedback;
    return world.CreateObject("HitFeedback").AddComponent<HitFeedback>();
}

void HitFeedback::Hit(World& world, GameObject* part) {
    SlowMotion::HitStop(world);
    HitFeedback& feedback = In(world);
    feedback.Buzz(feedback.mHitMilliseconds);
    if (SpriteRenderer* look = part ? part->GetComponent<SpriteRenderer>() : nullptr)
        feedback.Begin(*look);
}

void HitFeedback::ThrowerDown(World& world) {
    HitFeedback& feedback = In(world);
    feedback.Buzz(feedback.mDeathMilliseconds);
}

void HitFeedback::Buzz(int milliseconds) {
    // The setting silences only the buzz; the pause and the flash still play.
    if (Prefs::GetInt(KEY_VIBRATION_OFF) > 0) return;
    ++mBuzzes;
    Haptics::Pulse(milliseconds, mStrength);
}

void HitFeedback::OnCreate() {
    const AssetJson feel = AssetJson::Load("config/feel.json");
    const AssetJson flash = feel.value("flash", AssetJson::object());
    const AssetJson buzz = feel.value("haptics", AssetJson::object());
    // A value absent from the file keeps its default, and one out of range is clamped: 5000
    // becomes 1000.
    mHitMilliseconds = std::clamp(buzz.value("hitMilliseconds", mHitMilliseconds), 0, 1000);
    mDeathMilliseconds = std::clamp(buzz.value("deathMilliseconds", mDeathMilliseconds), 0, 2000);
    mStrength = std::clamp(buzz.value("strength", mStrength), 0.f, 1.f);
    mSteps = std::clamp(flash.value("steps", mSteps), 0, 60);
    if (const std::string color = flash.value("color", ""); !color.empty())
        mColor = Color::FromHex(color.c_str());
}

void HitFeedback::Begin(SpriteRenderer& part) {
    // Zero steps in the file turns the flash off.
    if (mSteps <= 0) return;
    // A part hit again while it flashes keeps its own colour to go back to.
    for (Flash& f : mFlashes)
        if (f.part.get() == &part) {
            f.stepsLeft = mSteps;
            return;
        }
    // The part's own colour must be saved before the next line paints over it.
    mFlashes.push_back({Ref<SpriteRenderer>(&part), part.color, mSteps});
    part.color = mColor;
}

void HitFeedback::OnUpdate() {
    std::erase_if(mFlashes, [](Flash& f) {
        SpriteRenderer* part = f.part.get();
        // With 5 steps the fifth update restores the colour. An entry whose part is gone is simply
        // dropped.
        if (part && --f.stepsLeft > 0) return false;
        if (part) part->color = f.was;
        return true;
    });
}

void HitFeedback::OnDestroy() {
    // Flashes cut short here give their colours back, or the parts would keep the flash colour.
    for (Flash& f : mFlashes)
        if (SpriteRenderer* part = f.part.get()) part->color = f.was;
    mFlashes.clear();
}
