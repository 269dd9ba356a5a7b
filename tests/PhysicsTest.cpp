// Rigid bodies, colliders, hinges and contacts as the game sees them through its objects.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/EngineContext.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace {

// Counts the contacts its object is told about, by the other object.
struct Recorder : Component {
    // One entry is added per enter call and repeats are kept, so a contact reported twice shows up
    // as a count of 2.
    std::vector<GameObject*> others;
    // Runs inside the contact callback itself, after the other object has been recorded, so a test
    // can change bodies or switch objects off in the middle of a step.
    std::function<void(GameObject&)> onContact;
    // Solid contacts are expected here as well as trigger ones: ArriveOncePerEntry counts a solid
    // box landing on a wall through this same method.
    void OnTriggerEnter(GameObject& other) override {
        others.push_back(&other);
        if (onContact) onContact(other);
    }
    int CountOf(const GameObject& o) const {
        int n = 0;
        for (GameObject* g : others) n += g == &o;
        return n;
    }
};

// The position is local to the parent, so under a turned or moved parent it is not the world
// position. The body has no shape yet; callers add a collider before they step the world.
GameObject& MakeBody(World& world, const char* name, Vec2 pos, BodyType type,
                     Transform* parent = nullptr) {
    GameObject& o = world.CreateObject(name, parent);
    o.transform().SetLocalPosition({pos.x, pos.y, 0});
    o.AddComponent<Rigidbody2D>().SetBodyType(type);
    return o;
}

// The offset is in the object's own space and moves the box's centre: size {1, 0.1} with offset
// {0.5, 0} reaches from x = 0 to x = 1, which puts the object's origin at one end.
BoxCollider2D& AddBox(GameObject& o, Vec2 size, bool trigger = false, Vec2 offset = {}) {
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    box.offset = offset;
    return box;
}

// A tiny dynamic trigger that floats where it is put, to find out what is at a point.
Recorder& MakeProbe(World& world, Vec3 at) {
    // Only x and y of the point are used. The probe learns nothing until the world is stepped, so
    // callers step first and then ask the returned Recorder what it met.
    GameObject& probe = MakeBody(world, "probe", {at.x, at.y}, BodyType::Dynamic);
    probe.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    AddBox(probe, {0.02f, 0.02f}, true);
    return probe.AddComponent<Recorder>();
}

Rigidbody2D& RigOf(GameObject& o) {
    return *o.GetComponent<Rigidbody2D>();
}

// Where the object's x axis points on screen, in degrees.
float ScreenAngle(const Transform& t) {
    // Matrices are indexed by column first, so m[0] is the image of the x axis. An object turned
    // 180 degrees about y has its x axis at (-1, 0) and gives an angle of 180, not 0.
    Mat4 m = t.WorldMatrix();
    return std::atan2(m[0][1], m[0][0]) * kRadToDeg;
}

float AngleBetween(float a, float b) {
    // The remainder lies between -360 and 360, so a single correction is enough to bring it into
    // -180 to 180. For 350 and 10 it is 340, which becomes -20.
    float d = std::fmod(a - b, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

float SignedDegrees(float euler) {
    // Maps an angle given as 0 to 360 onto -180 to 180, so 330 reads as -30 and can be compared
    // with a hinge limit.
    return euler > 180 ? euler - 360 : euler;
}

bool Mirrored(const Transform& t) {
    Mat4 m = t.WorldMatrix();
    // This is the determinant of the x and y part of the matrix. A turn in the plane keeps it
    // positive; half a turn about y negates the x axis alone and makes it negative.
    return m[0][0] * m[1][1] - m[1][0] * m[0][1] < 0;
}

// ---- Hinges ----

TEST(Hinge, BreaksOnTheStepItsReactionPassesTheBreakForceAndCanBeMadeAgain) {
    const float weight = 9.81f;  // a body of mass 1 hanging at rest
    struct Case {
        const char* name;
        float breakForce;
        float extraPullPerStep;  // newtons added each step
        int breaksOnStep;        // 0: holds
    };
    const Case cases[] = {
        {"just above the hanging weight holds", weight * 1.02f, 0, 0},
        {"just below the hanging weight breaks at once", weight * 0.98f, 0, 1},
        // 9.81 + n newtons on step n: 29.81 on step 20 holds, 30.81 on step 21 breaks.
        {"a growing pull breaks it on the step it passes", weight + 20.5f, 1, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& bob = MakeBody(world, "bob", {0, -1}, BodyType::Dynamic);
        AddBox(bob, {0.2f, 0.2f});
        // Pulls down with a force that grows with the frame count, on top of gravity. With perStep
        // at 1 the hinge carries 9.81 + n newtons on step n; with 0 it carries just the weight.
        struct Pull : Component {
            float perStep = 0;
            void OnUpdate() override {
                float n = float(world().time.frameCount);
                gameObject().GetComponent<Rigidbody2D>()->AddForce({0, -perStep * n});
            }
        };
        bob.AddComponent<Pull>().perStep = c.extraPullPerStep;
        auto& hinge = bob.AddComponent<HingeJoint2D>();
        // The anchor is in the bob's own space: the body sits at (0, -1), so one unit up from it
        // is the origin. The bob starts straight below its pivot and does not swing.
        hinge.anchor = {0, 1};  // the world origin
        hinge.breakForce = c.breakForce;
        // Tells whether the hinge still exists. A break destroys the component, so the plain
        // reference must not be used once this tests false.
        Ref<HingeJoint2D> ref(&hinge);

        int brokeOn = 0;
        for (int step = 1; step <= 60 && !brokeOn; ++step) {
            world.Step();
            // Checked before the force is read, because on the breaking step there is no hinge
            // left to ask.
            if (!ref) {
                brokeOn = step;
            } else {
                float expected = weight + c.extraPullPerStep * step;
                // The tolerance of half a percent is tighter than one step's growth: at step 20 it
                // allows 0.15 newtons around 29.81, while a force that is one step late would be
                // off by a whole newton.
                EXPECT_NEAR(glm::length(ref->reactionForce()), expected, expected * 0.005f);
            }
        }
        EXPECT_EQ(brokeOn, c.breaksOnStep);
        // A hinge that held for all 60 steps has nothing to put back together; the bob must still
        // hang where it began.
        if (!c.breaksOnStep) {
            EXPECT_NEAR(RigOf(bob).position().y, -1, 0.01f);
            continue;
        }
        EXPECT_FALSE(ref);
        EXPECT_EQ(PhysicsWorld::Of(world).jointCount(), 0);
        world.StepFrames(10);
        // Ten steps of free fall from rest cover about 9.81 / 3600 * 55 = 0.15 units, so the bound
        // is passed clearly.
        EXPECT_LT(RigOf(bob).position().y, -1.05f);  // it fell

        // Putting the figure back together makes a new hinge that holds again.
        auto& again = bob.AddComponent<HingeJoint2D>();
        again.anchor = {0, 1};
        // Without this the pull would go on growing with the frame count and load the new hinge
        // too. Now it carries only the bob.
        bob.GetComponent<Pull>()->SetEnabled(false);
        // The joint is set up during a step, so connectedAnchor is read after one.
        world.Step();
        Vec2 pivot = again.connectedAnchor;  // world point, as nothing is connected
        world.StepFrames(60);
        EXPECT_EQ(PhysicsWorld::Of(world).jointCount(), 1);
        // The bob was falling when it was caught, so its exact place is not fixed. What the hinge
        // does fix is the distance to the pivot, the length of the anchor (0, 1).
        EXPECT_NEAR(glm::length(RigOf(bob).position() - pivot), 1, 0.01f);
    }
}

TEST(Hinge, SwitchedOffItLetsGoButStaysAndSwitchedOnItHoldsAgain) {
    World world;
    GameObject& bob = MakeBody(world, "bob", {0, -1}, BodyType::Dynamic);
    AddBox(bob, {0.2f, 0.2f});
    auto& hinge = bob.AddComponent<HingeJoint2D>();
    hinge.anchor = {0, 1};
    // Separates a hinge that is switched off, which must survive, from a broken one, which is
    // destroyed.
    Ref<HingeJoint2D> ref(&hinge);
    world.StepFrames(5);
    EXPECT_EQ(PhysicsWorld::Of(world).jointCount(), 1);
    hinge.SetEnabled(false);
    world.StepFrames(20);
    EXPECT_TRUE(ref);
    EXPECT_EQ(PhysicsWorld::Of(world).jointCount(), 0);
    float fallen = RigOf(bob).position().y;
    // Twenty steps of free fall take the bob down by about 9.81 / 3600 * 210 = 0.57 units, to
    // roughly -1.57.
    EXPECT_LT(fallen, -1.2f);
    hinge.SetEnabled(true);
    world.StepFrames(30);
    EXPECT_EQ(PhysicsWorld::Of(world).jointCount(), 1);
    // With no hinge the bob would drop another 2.9 units in these 30 steps, so a bound of half a
    // unit tells being held from falling.
    EXPECT_GT(RigOf(bob).position().y, fallen - 0.5f);  // held where it was caught, not falling
}

TEST(Hinge, LimitsGivenLowerAboveUpperActLikeTheSortedOnesAlsoMirrored) {
    struct Case {
        float lower, upper;
        bool mirrored;
    };
    // Both orders of the limits are tried facing each way, and all four cases must end at the same
    // bend of -30.
    const Case cases[] = {{-30, 20, false}, {20, -30, false}, {-30, 20, true}, {20, -30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower) + " " + std::to_string(c.upper) +
                     (c.mirrored ? " mirrored" : ""));
        World world;
        GameObject& root = world.CreateObject("root");
        // Half a turn about y mirrors everything below the root in x, so the arm reaches to the
        // left and gravity turns it the other way on screen.
        root.transform().SetEulerAngles({0, c.mirrored ? 180.f : 0.f, 0});
        GameObject& shoulder =
            MakeBody(world, "shoulder", {0, 0}, BodyType::Static, &root.transform());
        // An arm held out level; gravity swings it down until its limit stops it.
        GameObject& arm = MakeBody(world, "arm", {0, 0}, BodyType::Dynamic, &shoulder.transform());
        // The offset puts the near end of the box on the arm's origin, which is also the pivot, so
        // its weight acts half a unit out and swings it down.
        AddBox(arm, {1, 0.1f}, false, {0.5f, 0});
        auto& hinge = arm.AddComponent<HingeJoint2D>();
        hinge.connectedBody = &RigOf(shoulder);
        hinge.useLimits = true;
        hinge.lowerAngle = c.lower;
        hinge.upperAngle = c.upper;
        world.StepFrames(180);
        // The local angle is read because it has the same sign for both facings, whereas the angle
        // on screen would differ when mirrored.
        float bend = SignedDegrees(arm.transform().localEulerAngles().z);
        ASSERT_TRUE(std::isfinite(bend));
        // Down is the lower end of the sorted limits, whichever way the figure faces.
        EXPECT_NEAR(bend, -30, 2);
        EXPECT_EQ(Mirrored(arm.transform()), c.mirrored);
        EXPECT_NEAR(glm::length(RigOf(arm).position()), 0, 0.01f);  // still on its pivot
        // Near zero after three seconds means the arm rests against its limit and is not just
        // passing through -30.
        EXPECT_NEAR(std::fabs(RigOf(arm).angularVelocity()), 0, 1);
    }
}

// ---- Bodies and their objects ----

TEST(Bodies, StaticBodyFollowsItsObjectMovedOrTurnedByCode) {
    struct Case {
        const char* name;
        // Gets both objects so that a case can move the wall itself or only its parent; in the
        // latter cases the wall's local transform does not change.
        std::function<void(GameObject& parent, GameObject& wall)> move;
    };
    const Case cases[] = {
        {"the object itself moved and turned",
         [](GameObject&, GameObject& wall) {
             wall.transform().SetPosition({3, 2, 0});
             wall.transform().SetEulerAngles({0, 0, 30});
         }},
        {"its parent moved and turned",
         [](GameObject& parent, GameObject&) {
             parent.transform().SetPosition({-2, 1, 0});
             parent.transform().SetEulerAngles({0, 0, 90});
         }},
        {"its parent turned round to face left",
         [](GameObject& parent, GameObject&) {
             parent.transform().SetEulerAngles({0, 180, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& parent = world.CreateObject("parent");
        parent.transform().SetPosition({1, 0, 0});
        // A bar two units long, off its object's origin along x and a little up (so a
        // mirrored bar and a bar turned half round are not the same).
        GameObject& wall = MakeBody(world, "wall", {1, 0}, BodyType::Static, &parent.transform());
        // The bar covers local x from 0 to 2 at a height of 0.3, so the tested point (1.8, 0.3)
        // lies 0.2 inside its far end.
        AddBox(wall, {2, 0.2f}, false, {1, 0.3f});
        wall.AddComponent<Recorder>();
        // Gives the static body time to settle at its first place, so the move below has to update
        // an existing body and not merely create one.
        world.StepFrames(2);
        // Taken before the move: the wall stands at (2, 0), so this is (3.8, 0.3). None of the
        // moves leaves the bar over that point.
        Vec3 oldTip = wall.transform().TransformPoint({1.8f, 0.3f, 0});

        c.move(parent, wall);
        // The probes are made after the move, so they report the bar's present place and hold no
        // contacts from the old one.
        Recorder& onBar = MakeProbe(world, wall.transform().TransformPoint({1.8f, 0.3f, 0}));
        Recorder& whereItWas = MakeProbe(world, oldTip);
        world.StepFrames(2);

        Vec3 p = wall.transform().position();
        EXPECT_NEAR(RigOf(wall).position().x, p.x, 1e-4f);
        EXPECT_NEAR(RigOf(wall).position().y, p.y, 1e-4f);
        // Compared through AngleBetween because the turned parent gives a half turn, which may
        // read as 180 on one side and -180 on the other.
        EXPECT_NEAR(AngleBetween(RigOf(wall).rotation(), ScreenAngle(wall.transform())), 0, 0.01f);
        EXPECT_EQ(onBar.CountOf(wall), 1);
        EXPECT_EQ(whereItWas.CountOf(wall), 0);
    }
}

TEST(Bodies, DynamicBodyDrivesItsObjectAndChildrenAlsoMirrored) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "facing left" : "facing right");
        World world;
        GameObject& root = world.CreateObject("root");
        root.transform().SetEulerAngles({0, mirrored ? 180.f : 0.f, 0});
        GameObject& plank = world.CreateObject("plank", &root.transform());
        plank.transform().SetLocalPosition({0, 5, 0});
        GameObject& picture = world.CreateObject("picture", &plank.transform());
        picture.transform().SetLocalPosition({1, 0, 0.5f});
        // The child's body is made before its parent's: the parent still moves first.
        GameObject& weight =
            MakeBody(world, "weight", {0, -1.5f}, BodyType::Dynamic, &plank.transform());
        weight.AddComponent<CircleCollider2D>().radius = 0.1f;
        // The plank gets its body only here, after its child has one, which sets up the order of
        // creation that this test is about.
        plank.AddComponent<Rigidbody2D>().SetAngularVelocity(90);
        AddBox(plank, {1, 0.2f}, false, {0.5f, 0});

        world.Step();
        // Read after the first step, so the angle below covers exactly the 30 steps that follow.
        float startAngle = RigOf(plank).rotation();
        world.StepFrames(30);

        Rigidbody2D& rig = RigOf(plank);
        Vec3 p = plank.transform().position();
        EXPECT_LT(rig.position().y, 4.5f);  // it fell
        EXPECT_NEAR(p.x, rig.position().x, 1e-4f);
        EXPECT_NEAR(p.y, rig.position().y, 1e-4f);
        EXPECT_NEAR(AngleBetween(rig.rotation(), startAngle), 45, 3);  // 90 degrees/s for 0.5 s
        EXPECT_NEAR(AngleBetween(ScreenAngle(plank.transform()), rig.rotation()), 0, 0.01f);
        EXPECT_EQ(Mirrored(plank.transform()), mirrored);

        // A child without a body rides along; one with its own body goes where that body is.
        float a = rig.rotation() * kDegToRad;
        // The picture sits one unit along the plank's x axis, so it must be found at the body's
        // position plus the cosine and sine of its angle, for either facing.
        Vec3 q = picture.transform().position();
        EXPECT_NEAR(q.x, rig.position().x + std::cos(a), 1e-3f);
        EXPECT_NEAR(q.y, rig.position().y + std::sin(a), 1e-3f);
        // Half a turn about y negates z as well as x, which sends the picture from 0.5 to -0.5 in
        // depth.
        EXPECT_NEAR(q.z, 0.5f * (mirrored ? -1 : 1), 1e-4f);
        Vec3 w = weight.transform().position();
        EXPECT_NEAR(w.x, RigOf(weight).position().x, 1e-4f);
        EXPECT_NEAR(w.y, RigOf(weight).position().y, 1e-4f);
        // Falling freely, not carried by the plank's fall and turn: g dt² (1 + 2 + ... + n).
        const float dt = world.time.deltaTime, n = 31;
        EXPECT_NEAR(w.y, 3.5f - 9.81f * dt * dt * n * (n + 1) / 2, 1e-3f);

        // The shape is where the plank is drawn: along its x axis, not its mirror image.
        Recorder& onPlank = MakeProbe(world, plank.transform().TransformPoint({0.9f, 0, 0}));
        Recorder& mirrorImage = MakeProbe(world, plank.transform().TransformPoint({-0.9f, 0, 0}));
        world.Step();
        EXPECT_EQ(onPlank.CountOf(plank), 1);
        EXPECT_EQ(mirrorImage.CountOf(plank), 0);
    }
}

TEST(Bodies, WhatComesToRestIsShownExactlyWhereItsBodiesStopped) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "facing left" : "facing right");
        World world;
        GameObject& ground = MakeBody(world, "ground", {0, 0}, BodyType::Static);
        // Its top is at y = 0.2 and it ends at x = 4 on the right, so the crate at x = 5 never has
        // it underneath.
        AddBox(ground, {8, 0.4f});
        GameObject& root = world.CreateObject("character");
        root.transform().SetPosition({0, 1.5f, 0});
        root.transform().SetEulerAngles({0, mirrored ? 180.f : 0.f, 0});
        // A torso with an upper and a lower leg hanging from it, tipped so it topples.
        GameObject& torso = MakeBody(world, "torso", {0, 0}, BodyType::Dynamic, &root.transform());
        torso.transform().SetLocalEulerAngles({0, 0, 20});
        AddBox(torso, {0.3f, 0.5f});
        // The part the next one hangs from. It moves down the chain, so the shin is both a child
        // of the leg and hinged to it, as the leg is to the torso.
        GameObject* above = &torso;
        std::vector<GameObject*> parts{&torso};
        for (const char* name : {"leg", "shin"}) {
            GameObject& part =
                MakeBody(world, name, {0, -0.3f}, BodyType::Dynamic, &above->transform());
            part.transform().SetLocalEulerAngles({0, 0, 15});
            part.AddComponent<CapsuleCollider2D>().size = {0.12f, 0.3f};
            part.AddComponent<HingeJoint2D>().connectedBody = above->GetComponent<Rigidbody2D>();
            parts.push_back(&part);
            above = &part;
        }
        // And a crate drifting in the air too slowly to stay awake: the step that puts it
        // to sleep still moves it by a fraction of a millimetre.
        GameObject& crate = MakeBody(world, "crate", {5, 3}, BodyType::Dynamic);
        AddBox(crate, {0.2f, 0.2f});
        RigOf(crate).SetGravityScale(0);
        // Over the full eight seconds this speed would carry the crate 0.072 units if it never
        // fell asleep.
        RigOf(crate).SetVelocity({0.009f, 0});
        world.StepSeconds(8);  // long enough to fall, settle and sleep

        const Vec3 at = crate.transform().position();
        EXPECT_GT(at.x, 5.003f);  // it drifted for half a second
        // One step at this speed moves the crate 0.009 / 60 = 0.00015 units. An object left one
        // step behind its body would miss this tolerance by far.
        EXPECT_NEAR(at.x, RigOf(crate).position().x, 1e-6f);
        std::vector<Vec3> rest;
        for (GameObject* part : parts) {
            Vec3 p = part->transform().position();
            EXPECT_NEAR(p.x, RigOf(*part).position().x, 1e-6f) << part->name;
            EXPECT_NEAR(p.y, RigOf(*part).position().y, 1e-6f) << part->name;
            EXPECT_LT(p.y, 1) << part->name;  // it did fall
            rest.push_back(p);
        }
        world.StepSeconds(1);
        // Compared exactly on purpose: once a body sleeps, not even rounding may shift its object.
        EXPECT_EQ(crate.transform().position(), at);  // asleep
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i]->transform().position(), rest[i]) << parts[i]->name;
    }
}

// ---- Contacts ----

TEST(Contacts, ArriveOncePerEntry) {
    struct Case {
        const char* name;
        bool trigger;
        bool capsule;
        float gravityScale;
        // Also the place the thing is put back to for its second entry. The solid box begins 0.1
        // above its resting height of 1.2, which is the wall's top at 1 plus half its own height.
        Vec2 start;
    };
    const Case cases[] = {
        {"a trigger box resting inside a wall", true, false, 0, {0, 0}},
        {"a trigger capsule (three shapes) inside a wall", true, true, 0, {0, 0}},
        {"a solid box landing and resting on a wall", false, false, 1, {0, 1.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& wall = MakeBody(world, "wall", {0, 0}, BodyType::Static);
        AddBox(wall, {2, 2});
        Recorder& wallSaw = wall.AddComponent<Recorder>();
        GameObject& thing = MakeBody(world, "thing", c.start, BodyType::Dynamic);
        RigOf(thing).SetGravityScale(c.gravityScale);
        if (c.capsule) {
            auto& capsule = thing.AddComponent<CapsuleCollider2D>();
            capsule.size = {0.3f, 0.8f};
            capsule.isTrigger = c.trigger;
        } else {
            AddBox(thing, {0.4f, 0.4f}, c.trigger);
        }
        Recorder& thingSaw = thing.AddComponent<Recorder>();

        world.StepFrames(100);
        // The thing has stayed in touch for most of 100 steps and, as a capsule, with several
        // shapes at once. It still counts as one entry on both sides.
        EXPECT_EQ(wallSaw.CountOf(thing), 1);
        EXPECT_EQ(thingSaw.CountOf(wall), 1);

        // Taken well clear of the wall so that the contact ends. Without leaving first, coming
        // back would not be a new entry.
        thing.transform().SetPosition({10, 0, 0});
        RigOf(thing).SetVelocity({0, 0});
        world.StepFrames(5);
        EXPECT_EQ(wallSaw.CountOf(thing), 1);

        thing.transform().SetPosition({c.start.x, c.start.y, 0});
        world.StepFrames(100);
        EXPECT_EQ(wallSaw.CountOf(thing), 2);
        EXPECT_EQ(thingSaw.CountOf(wall), 2);
        // The total equals the count for the thing, so the wall was told about no other object.
        EXPECT_EQ(wallSaw.others.size(), 2u);
    }
}

TEST(Contacts, LayersFilterByTheMatrix) {
    struct Case {
        const char* name;
        int thingLayer, wallLayer;
        int ignoreA, ignoreB;
        // When set, the thing changes layer while it already overlaps the wall, so the contact has
        // to appear without any movement.
        int laterLayer;  // -1: stays
        bool reported;
    };
    const Case cases[] = {
        {"an ignored pair", 10, 8, 8, 10, -1, false},
        {"the same pair the other way round", 8, 10, 10, 8, -1, false},
        {"a layer ignoring itself", 3, 3, 3, 3, -1, false},
        {"a pair that is not ignored", 10, 8, 8, 9, -1, true},
        {"moved to a layer that meets", 10, 8, 8, 10, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineContext run(EngineContext::Setup{});  // each case on the default table
        Physics2D::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        // Asked with the layers swapped, because ignoring a pair must hold in both directions.
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(c.ignoreB, c.ignoreA));
        World world;
        GameObject& wall = MakeBody(world, "wall", {0, 0}, BodyType::Static);
        wall.layer = c.wallLayer;
        AddBox(wall, {2, 2});
        Recorder& wallSaw = wall.AddComponent<Recorder>();
        GameObject& thing = MakeBody(world, "thing", {0, 0}, BodyType::Dynamic);
        thing.layer = c.thingLayer;
        RigOf(thing).SetGravityScale(0);
        AddBox(thing, {0.4f, 0.4f}, true);
        world.StepFrames(5);
        if (c.laterLayer >= 0) {
            // The pair has to be silent before the change, or a contact from the first five steps
            // would pass for the later one.
            EXPECT_EQ(wallSaw.others.size(), 0u);
            thing.layer = c.laterLayer;
            world.StepFrames(5);
        }
        EXPECT_EQ(wallSaw.CountOf(thing), c.reported ? 1 : 0);
    }
    // Several cases ignored this pair inside their own engine context. With those contexts gone
    // the setting must not have outlived them.
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 10));
}

TEST(Contacts, SweptProjectileMeetsThinPartsItJumpsOver) {
    struct Case {
        const char* name;
        // Each part reaches 0.1 to either side of its x. With 0.15 and 0.5 they cover 0.05 to 0.25
        // and 0.4 to 0.6, both clear of the spear's start and its end at 0.67.
        std::vector<float> parts;  // x of each 0.2-wide part
        bool swept;
        bool stopAtFirstHit;
        int reportedParts;
    };
    // At 40 units/s the projectile moves 0.67 a step: from x=0 to x=0.67 in the first step,
    // never overlapping a part between.
    const Case cases[] = {
        {"one thin part", {0.3f}, true, false, 1},
        {"two parts in one step", {0.15f, 0.5f}, true, false, 2},
        {"a part it ends the step inside", {0.6f}, true, false, 1},
        {"switched off by the first hit it reports no more", {0.15f, 0.5f}, true, true, 1},
        {"unswept it jumps right over", {0.3f}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        std::vector<GameObject*> parts;
        for (float x : c.parts) {
            GameObject& part = MakeBody(world, "part", {x, 0}, BodyType::Static);
            part.layer = 8;
            AddBox(part, {0.2f, 1});
            part.AddComponent<Recorder>();
            parts.push_back(&part);
        }
        GameObject& spear = MakeBody(world, "spear", {0, 0}, BodyType::Dynamic);
        spear.layer = 10;
        // Turned upright, the 0.6 by 0.05 box is only 0.05 wide along its flight, so at the start
        // it reaches no further than x = 0.025 and touches no part.
        spear.transform().SetEulerAngles({0, 0, 90});  // tumbling: flat side first
        AddBox(spear, {0.6f, 0.05f}, true);
        Rigidbody2D& rig = RigOf(spear);
        rig.SetSwept(c.swept);
        rig.SetVelocity({40, 0});
        Recorder& spearSaw = spear.AddComponent<Recorder>();
        // Switches the spear off while the hits of one step are still being handed out. The second
        // part lies in the same step's path and must then not be reported.
        if (c.stopAtFirstHit) spearSaw.onContact = [&](GameObject&) { spear.SetActive(false); };

        world.StepFrames(10);
        int reported = 0;
        for (GameObject* part : parts) {
            int n = part->GetComponent<Recorder>()->CountOf(spear);
            EXPECT_LE(n, 1);
            // Both sides must agree: a part that was told about the spear is one the spear was
            // told about.
            EXPECT_EQ(spearSaw.CountOf(*part), n);
            reported += n;
        }
        EXPECT_EQ(reported, c.reportedParts);
        if (!c.stopAtFirstHit) {
            // Ten steps at 40 units/s come to 6.67 units, so passing 6 shows that the hits did not
            // slow the trigger down.
            EXPECT_GT(rig.position().x, 6);
        }
    }
}

TEST(Contacts, BodyChangesAskedForInsideAContactAreApplied) {
    struct Case {
        const char* name;
        // Called from within the contact callback, while the step is still running, so the changes
        // it asks for may have to wait until the step allows them.
        std::function<void(GameObject& ball)> onContact;
        BodyType typeAfter;
        int jointsAfter;
    };
    const Case cases[] = {
        {"made static", [](GameObject& b) { RigOf(b).SetBodyType(BodyType::Static); },
         BodyType::Static, 0},
        {"switched back and forth",
         [](GameObject& b) {
             // The last request for each property has to win: static by type and simulated.
             // Stopping at any earlier one would leave a different body.
             Rigidbody2D& r = RigOf(b);
             r.SetBodyType(BodyType::Static);
             r.SetBodyType(BodyType::Dynamic);
             r.SetSimulated(false);
             r.SetBodyType(BodyType::Static);
             r.SetSimulated(true);
         },
         BodyType::Static, 0},
        {"pinned by a new hinge",
         [](GameObject& b) {
             // Keeps a second contact from adding another hinge, so the expected joint count stays
             // 1.
             if (!b.GetComponent<HingeJoint2D>()) b.AddComponent<HingeJoint2D>();
             RigOf(b).SetVelocity({0, 0});
         },
         BodyType::Dynamic, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // A ball falls into a trigger zone in mid-air; meeting it changes the ball.
        GameObject& zone = MakeBody(world, "zone", {0, 0}, BodyType::Static);
        // The zone's top is at 0.5, so the ball of radius 0.1 falling from y = 1 meets it at about
        // 0.6, well within the 120 steps allowed.
        AddBox(zone, {4, 1}, true);
        GameObject& ball = MakeBody(world, "ball", {0, 1}, BodyType::Dynamic);
        ball.AddComponent<CircleCollider2D>().radius = 0.1f;
        Recorder& saw = ball.AddComponent<Recorder>();
        saw.onContact = [&](GameObject&) { c.onContact(ball); };
        int steps = 0;
        while (saw.others.empty() && steps < 120) world.Step(), ++steps;
        ASSERT_EQ(saw.others.size(), 1u);
        Vec2 caught = RigOf(ball).position();
        world.StepFrames(60);
        EXPECT_EQ(RigOf(ball).bodyType(), c.typeAfter);
        EXPECT_EQ(PhysicsWorld::Of(world).jointCount(), c.jointsAfter);
        // An unheld ball would fall about five units in these 60 steps, so the small tolerance
        // proves that the change was applied.
        EXPECT_NEAR(RigOf(ball).position().y, caught.y, 0.02f);  // held in mid-air
        EXPECT_NEAR(ball.transform().position().y, RigOf(ball).position().y, 1e-4f);
        EXPECT_EQ(saw.others.size(), 1u);

        // Let go: a static ball becomes dynamic again, and meets the zone again.
        RigOf(ball).SetBodyType(BodyType::Dynamic);
        world.StepFrames(5);
        // Leaving the static state counts as a new entry. The pinned ball was dynamic all along,
        // so setting that type again changes nothing and its count stays 1.
        EXPECT_EQ(saw.others.size(), c.typeAfter == BodyType::Static ? 2u : 1u);
        // Just the zone and the ball: changing type back and forth must not leave extra bodies
        // behind.
        EXPECT_EQ(PhysicsWorld::Of(world).bodyCount(), 2);
    }
}

}  // namespace
