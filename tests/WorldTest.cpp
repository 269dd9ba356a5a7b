// The scene world: transforms, hooks, delayed calls, destruction, scenes and pools.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/Pool.h"
#include "platform/World.h"

namespace {

// Pins down what the rest of the game may rely on from World: how poses combine through parents,
// in what order hooks run, when destruction and scene loads take effect, and how pools reuse
// objects. Hook tests work by logging: Recorder components append "id:hook" lines to the list
// gEvents points at, and the test compares the whole list, so a missing, extra or misplaced call
// fails. That pointer is set only while a HookTest runs, so Recorder and Switcher belong in that
// fixture. Several checks are made both before and after a Step, because some effects show at once
// and others wait for the end of the step.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldAndLocalRoundTripThroughRotatedScaledParents) {
    World world;
    GameObject& a = world.CreateObject("a");
    a.transform().SetLocalPosition({1, 2, 0});
    a.transform().SetLocalEulerAngles({0, 0, 90});
    a.transform().SetLocalScale({2, 2, 1});
    GameObject& b = world.CreateObject("b", &a.transform());
    b.transform().SetLocalPosition({1, 0, 0});
    // 1 unit along a's x axis, scaled by 2, turned 90 degrees: straight up from a.
    ExpectNear(b.transform().position(), {1, 4, 0});
    // Setting a world position must solve for the local one: (-3, 5) less a's (1, 2) is (-4, 3),
    // turned back 90 degrees is (3, 4), and halved for the scale is (1.5, 2).
    b.transform().SetPosition({-3, 5, 0});
    ExpectNear(b.transform().position(), {-3, 5, 0});
    ExpectNear(a.transform().InverseTransformPoint(b.transform().position()),
               b.transform().localPosition());
    b.transform().SetEulerAngles({0, 0, 30});
    EXPECT_NEAR(b.transform().eulerAngles().z, 30, 1e-3);
    // 30 in the world under a parent at 90 is -60 locally, which reads back as 300.
    EXPECT_NEAR(b.transform().localEulerAngles().z, 300, 1e-3);
}

TEST(Transform, TurnAboutYMirrorsChildrenAndReadsBackAs180) {
    World world;
    GameObject& enemy = world.CreateObject("enemy");
    enemy.transform().SetEulerAngles({0, 180, 0});
    GameObject& hand = world.CreateObject("hand", &enemy.transform());
    hand.transform().SetLocalPosition({0.3f, 0.1f, 0});
    hand.transform().SetLocalEulerAngles({0, 0, 20});
    ExpectNear(hand.transform().position(), {-0.3f, 0.1f, 0});
    // A half turn about y equals half turns about x and z together, so the read-back has to settle
    // on the y form; code that tests which way a character faces would otherwise see 0.
    Vec3 e = enemy.transform().eulerAngles();
    EXPECT_NEAR(e.y, 180, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    // The hand's x axis points left and tilts down-left: mirrored, not rotated.
    Vec3 right = hand.transform().right();
    // At 20 degrees the hand's x axis is (0.94, 0.34); the parent's half turn about y negates only
    // x, giving (-0.94, 0.34).
    EXPECT_LT(right.x, -0.9f);
    EXPECT_GT(right.y, 0.3f);
}

TEST(Transform, ReparentKeepsWorldPoseOrLocalPoseAsAsked) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.transform().SetPosition({5, 0, 0});
    parent.transform().SetEulerAngles({0, 0, 45});
    GameObject& spear = world.CreateObject("spear");
    spear.transform().SetPosition({6, 1, 0});
    // By default SetParent keeps the world pose and rewrites the local one, so the spear stays at
    // (6, 1) with no turn although its parent is turned 45 degrees.
    spear.transform().SetParent(&parent.transform());
    ExpectNear(spear.transform().position(), {6, 1, 0});
    EXPECT_NEAR(spear.transform().eulerAngles().z, 0, 1e-3);
    GameObject& other = world.CreateObject("other");
    other.transform().SetLocalPosition({1, 0, 0});
    // With false the local numbers are kept instead, so the object jumps to wherever they put it
    // under the new parent.
    other.transform().SetParent(&parent.transform(), false);
    ExpectNear(other.transform().localPosition(), {1, 0, 0});
    EXPECT_TRUE(other.transform().IsChildOf(&parent.transform()));
}

// A pose read once and kept must follow every later change above it: a move, turn or scale
// of any parent, a new parent, or the object's own change.
TEST(Transform, APoseReadAgainFollowsEveryChangeAboveIt) {
    World world;
    Transform& root = world.CreateObject("root").transform();
    Transform& other = world.CreateObject("other").transform();
    Transform& mid = world.CreateObject("mid", &root).transform();
    Transform& leaf = world.CreateObject("leaf", &mid).transform();
    Transform& beside = world.CreateObject("beside", &mid).transform();
    leaf.SetLocalPosition({1, 0.5f, 0});
    other.SetLocalPosition({-2, 3, 0});
    // Labels for failure messages. They are matched to the switch below by index, so both must be
    // kept in the same order; the last label goes with the default case.
    const char* const changes[] = {
        "root moved",          "mid turned",          "root scaled", "root mirrored",
        "beside moved",        "mid hung from other", "other moved", "leaf moved in the world",
        "mid back on the root"};
    auto change = [&](int i) {
        switch (i) {
            case 0:
                return root.SetLocalPosition({4, -1, 0});
            case 1:
                return mid.SetLocalEulerAngles({0, 0, 35});
            case 2:
                return root.SetLocalScale({2, 0.5f, 1});
            case 3:
                return root.SetLocalEulerAngles({0, 180, 10});
            case 4:
                // A sibling is not above the leaf, so this change must leave the leaf's pose as it
                // was.
                return beside.SetLocalPosition({7, 7, 0});
            case 5:
                return mid.SetParent(&other, false);
            case 6:
                return other.SetPosition({1, 1, 0});
            case 7:
                return leaf.SetPosition({0, 2, 0});
            default:
                return mid.SetParent(&root);
        }
    };
    // The changes pile up: each starts from the pose the earlier ones left, so by the end the leaf
    // has been through mirrored, unevenly scaled and swapped parents.
    for (int i = 0; i < int(std::size(changes)); ++i) {
        const char* what = changes[i];
        // Read first, so that what is read after the change could be a kept one.
        (void)leaf.WorldMatrix(), (void)leaf.rotation(), (void)leaf.InverseTransformPoint({});
        change(i);
        // Worked out afresh from the root down.
        std::vector<const Transform*> chain;
        for (const Transform* t = &leaf; t; t = t->parent()) chain.insert(chain.begin(), t);
        Mat4 m(1);
        Quat q(1, 0, 0, 0);
        for (const Transform* t : chain) {
            // The comparison below is exact, and float products depend on their order, so this
            // multiplies from the root down and takes the root's own matrix unmultiplied.
            m = t == chain.front() ? t->LocalMatrix() : m * t->LocalMatrix();
            q = t == chain.front() ? t->localRotation() : q * t->localRotation();
        }
        EXPECT_EQ(leaf.WorldMatrix(), m) << what;
        EXPECT_EQ(leaf.rotation(), q) << what;
        // Column 3 of the matrix holds the translation.
        EXPECT_EQ(leaf.position(), Vec3(m[3])) << what;
        // Takes a point in the leaf's space out to the world and back, which checks the inverse
        // against the same fresh matrix. It is compared with a tolerance because inverting rounds.
        ExpectNear(leaf.InverseTransformPoint(Vec3(m * glm::vec4(3, -2, 0, 1))), {3, -2, 0});
    }
}

// Where recorders write. It is null outside HookTest and the hooks do not check it, so a Recorder
// must not run in a plain TEST.
std::vector<std::string>* gEvents = nullptr;

// Logs each hook as it runs, tagged with its id so that several recorders can share one list.
// "Ping" is registered by name in the constructor because Invoke finds its target by that name.
struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {
        DefineOperation("Ping", [this] { gEvents->push_back(id + ":ping"); });
    }
    void OnCreate() override { gEvents->push_back(id + ":create"); }
    void OnEnable() override { gEvents->push_back(id + ":enable"); }
    void OnDisable() override { gEvents->push_back(id + ":disable"); }
    void OnStart() override { gEvents->push_back(id + ":start"); }
    void OnUpdate() override { gEvents->push_back(id + ":update"); }
    void OnDestroy() override { gEvents->push_back(id + ":destroy"); }
};

// Gives each test a fresh list, since gtest builds a new fixture object per test.
struct HookTest : testing::Test {
    std::vector<std::string> events;
    void SetUp() override { gEvents = &events; }
    // Runs after the test body has returned, so the World declared there is already gone and any
    // hook its teardown runs still finds the list.
    void TearDown() override { gEvents = nullptr; }
};

TEST_F(HookTest, SceneCreationHooksAllRunBeforeAnyFirstFrameHook) {
    World::RegisterScene("HookScene", [](World& w) {
        w.CreateObject("a").AddComponent<Recorder>("a");
        GameObject& b = w.CreateObject("b");
        b.AddComponent<Recorder>("b");
        GameObject& off = w.CreateObject("off");
        off.AddComponent<Recorder>("off");
        // Switched off after its component was added, yet it logs nothing: creation hooks wait
        // until the whole scene function has returned and then pass over inactive objects.
        off.SetActive(false);
    });
    World world;
    world.LoadScene("HookScene");
    EXPECT_EQ(events, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
    events.clear();
    world.Step();
    // Both starts come before either update, so an update in the first frame can count on every
    // active neighbour having started.
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update"}));
    // The inactive object's component waits for its first activation.
    events.clear();
    for (auto* r : world.FindAllActive<Recorder>()) EXPECT_NE(r->id, "off");
}

TEST_F(HookTest, InactiveObjectIsCreatedOnFirstActivationAndDisabledWithItsParent) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent.transform());
    child.SetActive(false);
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(events.empty());
    child.SetActive(true);
    // The child's own switch stays on; it goes off and on with its parent, and coming back runs
    // enable again but not create.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c:create", "c:enable", "c:disable", "c:enable"}));
    events.clear();
    world.Step();
    world.Step();
    // Start runs once, on the first step after activation, in the same step as the first update.
    EXPECT_EQ(events, (std::vector<std::string>{"c:start", "c:update", "c:update"}));
}

// Switches others on and off from its per-frame hook.
struct Switcher : Component {
    std::vector<GameObject*> on, off;
    // Switches off before on, so an object in both lists ends up on. Both lists are cleared
    // afterwards, so each filling acts in one step only.
    void OnUpdate() override {
        gEvents->push_back("switch");
        for (GameObject* o : off) o->SetActive(false);
        for (GameObject* o : on) o->SetActive(true);
        on.clear();
        off.clear();
    }
};

// What a hook switches on takes part in this step when it was made after the hook's own
// component, in the next when before; what it switches off stops at once.
TEST_F(HookTest, ObjectsSwitchedDuringAStepKeepTheirPlaceInCreationOrder) {
    World world;
    GameObject& early = world.CreateObject("early");
    early.AddComponent<Recorder>("early");
    Switcher& switcher = world.CreateObject("switcher").AddComponent<Switcher>();
    GameObject& late = world.CreateObject("late");
    late.AddComponent<Recorder>("late");
    GameObject& gone = world.CreateObject("gone");
    gone.AddComponent<Recorder>("gone");
    world.Step();
    early.SetActive(false);
    late.SetActive(false);
    world.Step();  // long enough off to have left every list
    events.clear();
    // late was made after the switcher, so its turn is still to come and it updates in this step;
    // early's turn has passed, so it is only enabled; gone is disabled before its turn and never
    // updates. No start lines appear, since all three started in the first step.
    switcher.on = {&late, &early};
    switcher.off = {&gone};
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"switch", "gone:disable", "late:enable",
                                                "early:enable", "late:update"}));
    events.clear();
    // The quick off and on must cost late neither its place nor its update, and must not give it
    // two. early, enabled in the last step, now updates in its usual place ahead of the switcher.
    switcher.off = {&late};
    switcher.on = {&late};  // off and on again within one hook
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"early:update", "switch", "late:disable",
                                                "late:enable", "late:update"}));
}

TEST_F(HookTest, DelayedCallsFireOnTimeAndCancelAllStopsThem) {
    World world;
    GameObject& o = world.CreateObject("o");
    auto& r = o.AddComponent<Recorder>("r");
    r.SetEnabled(false);  // keep update lines out; delayed calls still run
    events.clear();
    // At 60 frames a second 0.5 s is 30 frames: 29 stay silent and the 30th fires.
    r.Invoke("Ping", 0.5f);
    EXPECT_TRUE(r.IsInvoking("Ping"));
    world.StepFrames(29);
    EXPECT_TRUE(events.empty());
    world.Step();
    EXPECT_EQ(events, std::vector<std::string>{"r:ping"});
    EXPECT_FALSE(r.IsInvoking("Ping"));
    r.Invoke("Ping", 0.1f);
    r.Invoke("Ping", 0.2f);
    // Cancels both pending calls, though they share a name and differ in delay. The count of one
    // below is the ping already logged.
    r.CancelInvoke();
    world.StepSeconds(1);
    EXPECT_EQ(events.size(), 1u);
    r.Invoke("Missing", 0.1f);  // unknown names are refused, not crashed on
    EXPECT_FALSE(r.IsInvoking("Missing"));
}

TEST_F(HookTest, DestroyedObjectsReadAsGoneAtOnceAndAreFreedAtStepEnd) {
    World world;
    GameObject& o = world.CreateObject("o");
    auto& r = o.AddComponent<Recorder>("r");
    GameObject& child = world.CreateObject("child", &o.transform());
    Ref<GameObject> ref(&o), childRef(&child);
    Ref<Recorder> rr(&r);
    // Due straight away, but the object is destroyed before any step, so no ping may show up in
    // the log.
    r.Invoke("Ping", 0);
    events.clear();
    // Takes the child along. Handles to either object, and to a component on it, read empty before
    // any memory is freed, and finders pass over them as well.
    world.Destroy(o);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(rr);
    EXPECT_EQ(world.FindFirstActive<Recorder>(), nullptr);
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"r:disable", "r:destroy"}));
    // Only now is the memory gone, so o, r and child must not be touched after the step.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(HookTest, SceneLoadKeepsOnlyPersistentObjects) {
    World::RegisterScene("One", [](World& w) {
        w.DontDestroyOnLoad(w.CreateObject("keeper"));
        w.CreateObject("scenery");
    });
    World::RegisterScene("Two", [](World& w) { w.CreateObject("two"); });
    World world;
    // With no step under way and no scene loaded yet, this first load takes effect at once; the
    // second one waits for the next Step.
    world.LoadScene("One");
    world.LoadScene("Two");
    EXPECT_NE(world.FindObject("scenery"), nullptr);  // loads at the end of the step
    world.Step();
    EXPECT_EQ(world.sceneName(), "Two");
    EXPECT_EQ(world.FindObject("scenery"), nullptr);
    EXPECT_NE(world.FindObject("keeper"), nullptr);
    EXPECT_NE(world.FindObject("two"), nullptr);
    // An unknown name leaves the current scene in place instead of emptying the world.
    world.LoadScene("NoSuchScene");
    world.Step();
    EXPECT_EQ(world.sceneName(), "Two");
}

// Tells a reused object from a new one: a pool's reuse adds to enables but leaves creates at 1.
struct Counter : Component {
    int enables = 0, creates = 0;
    void OnCreate() override { ++creates; }
    void OnEnable() override { ++enables; }
};

// A component looked up once is remembered; one that comes or goes afterwards is seen at once.
TEST(Components, ALookupFollowsComponentsAddedAndDestroyedAfterIt) {
    World world;
    GameObject& o = world.CreateObject("thing");
    // This miss matters: if a lookup remembers that nothing was found, adding the component next
    // must undo it.
    EXPECT_EQ(o.GetComponent<Counter>(), nullptr);
    Counter& first = o.AddComponent<Counter>();
    EXPECT_EQ(o.GetComponent<Counter>(), &first);
    EXPECT_EQ(o.GetComponent<Component>(), &first);  // asked for by what it also is
    // The lookup must come up empty straight after Destroy and again after the Step that frees the
    // component, so that no remembered pointer outlives it.
    world.Destroy(first);
    EXPECT_EQ(o.GetComponent<Counter>(), nullptr);
    world.Step();
    EXPECT_EQ(o.GetComponent<Counter>(), nullptr);
    Counter& second = o.AddComponent<Counter>();
    EXPECT_EQ(o.GetComponent<Counter>(), &second);
    GameObject& child = world.CreateObject("child", &o.transform());
    Counter& held = child.AddComponent<Counter>();
    EXPECT_EQ(child.GetComponent<Counter>(), &held);
    // No step follows, so child is still valid memory and can be asked; its component already
    // counts as gone.
    world.Destroy(o);  // the child goes with it
    EXPECT_EQ(child.GetComponent<Counter>(), nullptr);
}

TEST(Pool, ReturnedObjectsAreReusedAndForeignOnesIgnored) {
    Prefabs::Register("TestBall", [](GameObject& o) { o.AddComponent<Counter>(); });
    World world;
    GameObject& root = world.CreateObject("TestPool");
    ObjectPool& pool = root.AddComponent<ObjectPool>();
    EXPECT_EQ(world.FindPool("TestPool"), &pool);
    GameObject* a = pool.Spawn("TestBall", {1, 2, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 0));
    GameObject& holder = world.CreateObject("holder");
    // Hung elsewhere, as a thrown item might be, to show that Despawn brings it back under the
    // pool's own object.
    a->transform().SetParent(&holder.transform());
    pool.Despawn(*a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), &root.transform());
    pool.Despawn(*a);  // twice is harmless
    GameObject* b = pool.Spawn("TestBall");
    EXPECT_EQ(a, b);
    // The object handed out again is the same one: created once, enabled once per life.
    EXPECT_EQ(b->GetComponent<Counter>()->creates, 1);
    EXPECT_EQ(b->GetComponent<Counter>()->enables, 2);
    EXPECT_EQ(pool.InstanceCount("TestBall"), 1);
    // The only instance is still out, so the pool has to build a second one.
    GameObject* c = pool.Spawn("TestBall");
    EXPECT_NE(c, b);
    EXPECT_EQ(pool.SpawnedCount("TestBall"), 2);
    // An object the pool did not spawn is left exactly as it was, still active.
    pool.Despawn(holder);  // not from this pool
    EXPECT_TRUE(holder.activeSelf());
    EXPECT_EQ(pool.Spawn("NoSuchPrefab"), nullptr);
}

// The finders see only live components, in creation order, however they came back.
TEST(Pool, FindersSkipPooledOffAndDisabledComponentsAndKeepCreationOrder) {
    Prefabs::Register("TestFound", [](GameObject& o) { o.AddComponent<Counter>(); });
    World world;
    ObjectPool& pool = world.CreateObject("TestPool").AddComponent<ObjectPool>();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 4; ++i) balls.push_back(pool.Spawn("TestFound"));
    // Turns ball numbers into the component pointers expected, in the order given, so the
    // comparisons check order as well as membership.
    auto counters = [&](std::vector<int> which) {
        std::vector<Counter*> out;
        for (int i : which) out.push_back(balls[size_t(i)]->GetComponent<Counter>());
        return out;
    };
    EXPECT_EQ(world.FindAllActive<Counter>(), counters({0, 1, 2, 3}));
    // Balls 1, 2 and 3 each drop out in a different way: returned to the pool, component disabled,
    // and hung under an inactive parent. Only ball 0 is left to find.
    pool.Despawn(*balls[1]);
    balls[2]->GetComponent<Counter>()->SetEnabled(false);
    GameObject& off = world.CreateObject("off");
    off.SetActive(false);
    balls[3]->transform().SetParent(&off.transform());
    EXPECT_EQ(world.FindAllActive<Counter>(), counters({0}));
    // Lets a whole step pass with them off, so that their return is tested after the world has had
    // time to drop them from its lists.
    world.Step();
    EXPECT_EQ(pool.Spawn("TestFound"), balls[1]);
    balls[3]->transform().SetParent(nullptr);
    balls[2]->GetComponent<Counter>()->SetEnabled(true);
    // They came back in the order 1, 3, 2 but must be listed by creation.
    EXPECT_EQ(world.FindAllActive<Counter>(), counters({0, 1, 2, 3}));
    EXPECT_EQ(world.FindFirstActive<Counter>(), counters({0})[0]);
    world.Destroy(*balls[0]);
    // Destroy hides ball 0 at once, without a step, so ball 1 becomes the first.
    EXPECT_EQ(world.FindFirstActive<Counter>(), counters({1})[0]);
}

TEST(Pool, AHandleFromAnEarlierLifeReadsEmptyOnceTheObjectIsReused) {
    // A ball with a part: the ball's own link to its part holds through every life.
    Prefabs::Register("TestLives", [](GameObject& o) {
        o.AddComponent<Counter>();
        // The part is built inside the prefab, as a child, and is not spawned from the pool
        // itself.
        o.world().CreateObject("part", &o.transform()).AddComponent<Counter>();
    });
    World world;
    ObjectPool& pool = world.CreateObject("TestPool").AddComponent<ObjectPool>();
    GameObject* first = pool.Spawn("TestLives");
    ASSERT_NE(first, nullptr);
    Ref<GameObject> object(first);
    Ref<Counter> counter(first->GetComponent<Counter>());
    Ref<Counter> part(first->transform().children()[0]->gameObject().GetComponent<Counter>());
    pool.Despawn(*first);
    EXPECT_FALSE(object);  // back in the pool: no one's to hold any more
    EXPECT_FALSE(counter);
    GameObject* second = pool.Spawn("TestLives");
    ASSERT_EQ(second, first);  // the same object, in its next life
    // The address is the same as before, so a handle must remember which life it was taken in and
    // not just where it points.
    EXPECT_FALSE(object);
    EXPECT_FALSE(counter);
    // The part has no pooled life of its own, so a handle to it taken in the first life still
    // works in the second.
    EXPECT_TRUE(part);
    // A handle taken during the current life works as usual.
    Ref<Counter> now(second->GetComponent<Counter>());
    EXPECT_EQ(now.get(), second->GetComponent<Counter>());
}

}  // namespace
