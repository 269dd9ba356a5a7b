/*
 * Tints the struck part's sprite for a set number of updates and asks SlowMotion for the hit-stop.
 * Hit finds the active HitFeedback or creates one on first need; Begin records the part's colour,
 * and OnUpdate counts down and restores it.
 */
#include "world/HitFeedback.h"

#include <algorithm>

#include "platform/AssetJson.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "world/SlowMotion.h"

void HitFeedback::Hit(World& world, GameObject* part) {
    SlowMotion::HitStop(world);
    SpriteRenderer* look = part ? part->GetComponent<SpriteRenderer>() : nullptr;
    if (!look) return;
    HitFeedback* feedback = world.FindFirstActive<HitFeedback>();
    if (!feedback) feedback = &world.CreateObject("HitFeedback").AddComponent<HitFeedback>();
    feedback->Begin(*look);
}

void HitFeedback::OnCreate() {
    const AssetJson flash = AssetJson::Load("config/feel.json").value("flash", AssetJson::object());
    // Zero turns the flash off, as Begin then returns early; the hit-stop still happens.
    mSteps = std::clamp(flash.value("steps", mSteps), 0, 60);
    if (const std::string color = flash.value("color", ""); !color.empty())
        mColor = Color::FromHex(color.c_str());
}

void HitFeedback::Begin(SpriteRenderer& part) {
    if (mSteps <= 0) return;
    // A part hit again while it flashes keeps its own colour to go back to.
    for (Flash& f : mFlashes)
        if (f.part.get() == &part) {
            f.stepsLeft = mSteps;
            return;
        }
    mFlashes.push_back({Ref<SpriteRenderer>(&part), part.color, mSteps});
    part.color = mColor;
}

void HitFeedback::OnUpdate() {
    std::erase_if(mFlashes, [](Flash& f) {
        SpriteRenderer* part = f.part.get();
        // With 5 steps the count goes 4, 3, 2, 1, and the fifth update restores the colour. An
        // entry whose part is gone is dropped at once.
        if (part && --f.stepsLeft > 0) return false;
        if (part) part->color = f.was;
        return true;
    });
}

// Parts can outlive this object and would otherwise keep the flash colour.
void HitFeedback::OnDestroy() {
    for (Flash& f : mFlashes)
        if (SpriteRenderer* part = f.part.get()) part->color = f.was;
    mFlashes.clear();
}
