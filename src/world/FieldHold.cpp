/*
 * Records the motion of bodies and animators as it stops them, and Release puts the recorded
 * values back.
 */
#include "world/FieldHold.h"

#include "platform/World.h"

void FieldHold::Hold(World& world) {
    // A repeated Hold first restores the earlier records, so they are neither lost nor doubled.
    Release();
    world.ForEachActive<Rigidbody2D>([this](Rigidbody2D& b) {
        // Bodies already out of simulation are not listed, so Release will not start them.
        if (b.bodyType() != BodyType::Dynamic || !b.simulated()) return;
        mBodies.push_back({&b, b.velocity(), b.angularVelocity()});
        b.SetSimulated(false);
    });
    world.ForEachActive<Animator>([this](Animator& a) {
        if (a.speed == 0) return;
        mClips.push_back({&a, a.speed});
        a.speed = 0;
    });
}

void FieldHold::Release() {
    for (const Body& held : mBodies) {
        Rigidbody2D* b = held.body.get();
        if (!b) continue;
        b->SetSimulated(true);
        b->SetVelocity(held.velocity);
        b->SetAngularVelocity(held.spin);
    }
    for (const Clip& held : mClips)
        if (Animator* a = held.animator.get()) a->speed = held.speed;
    mBodies.clear();
    mClips.clear();
}
