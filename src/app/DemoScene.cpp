// "physics-demo": ragdolls on floating tiles taking spears, collapsing, shattering and
// exploding, to see the physics, trails and effects together.
#include "app/DemoScene.h"

#include "app/RagdollPrefab.h"
#include "app/SoundPrefab.h"
#include "app/WorldPrefabs.h"
#include "characters/CharacterBase.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "hits/SpearControl.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/World.h"
#include "session/GameManager.h"
#include "world/LandControl.h"

namespace {
// `skin` serves three times: as the object's name, as the ragdoll's look and as the key for its
// scale. `position` is the figure's root, not its feet.
struct Target {
    const char* skin;
    Vec3 position;
    bool facesLeft;
};

// The order matters: characters are stored in this order and the director picks them by index, 0
// being the archer and 3 the boss.
const Target kTargets[] = {
    {"archer", {1.5f, 0.6f, 0}, true},
    {"runner", {4.5f, -1.4f, 0}, true},
    {"caster", {6.5f, 1.8f, 0}, true},
    {"archer_boss", {3.2f, 2.6f, 0}, true},
};

// Throws spears along ballistic arcs at given parts, and sets off the rest of the show.
class DemoDirector : public Component {
  public:
    // Filled by the scene's builder; the world holds the characters, these are plain pointers.
    std::vector<CharacterBase*> characters;

    // The whole timetable is offered on each update, and Fire lets through the shot whose moment
    // has come.
    void OnUpdate() override {
        const double t = world().time.time;
        Fire(t, 0.30, 0, "head", TYPE_ARROW::Default);
        Fire(t, 0.45, 1, "body", TYPE_ARROW::Freeze);
        Fire(t, 0.60, 2, "body", TYPE_ARROW::Default);
        Fire(t, 0.75, 2, "body", TYPE_ARROW::Fire);
        Fire(t, 0.90, 3, "body", TYPE_ARROW::Explosion);
        Fire(t, 1.60, 1, "body", TYPE_ARROW::Default);
        Fire(t, 2.40, 0, "leftLeg", TYPE_ARROW::Default);
    }

  private:
    // A shot goes off in the step whose time falls in [at, at + dt). The window is one step wide,
    // so no record of shots already thrown is needed. If the character, part or pool is missing
    // then, the shot is dropped and not tried again.
    void Fire(double now, double at, size_t who, const char* part, TYPE_ARROW kind) {
        const double dt = world().time.deltaTime;
        if (now < at || now >= at + dt || who >= characters.size()) return;
        GameObject* target = characters[who]->gameObject().FindChild(part);
        ObjectPool* pool = world().FindPool(GameConfig::TextPool);
        if (!target || !pool) return;
        const Vec3 from{-7.5f, -1.f, 0};
        GameObject* spear = pool->Spawn(GameConfig::TextSpear, from, Quat(1, 0, 0, 0));
        auto* control = spear->GetComponent<SpearControl>();
        control->Init(nullptr, CHAR_TYPE::PLAYER, kind, nullptr);
        const Vec3 to = target->transform().position();
        // The flight time is fixed and the velocity solved from it: vx = dx / T, vy = (dy + gT²/2)
        // / T. For a target at (1.5, 0.6), dx is 9 and dy 1.6, giving about 16.4 and 5.6. It hits
        // only if `g` matches the gravity pulling on the spear and the target stays put.
        const float flight = 0.55f, g = 9.81f;
        const Vec2 v{(to.x - from.x) / flight,
                     (to.y - from.y + 0.5f * g * flight * flight) / flight};
        spear->transform().SetEulerAngles({0, 0, AngleOf(v)});
        // Dynamic, so that gravity bends the path as vy reckons with.
        control->rig->SetBodyType(BodyType::Dynamic);
        control->rig->SetVelocity(v);
        control->isReleaseBow = true;
    }
};

// Sets the layer rules, the projectile tables and the pools before any spear is thrown; Fire finds
// its pool by name.
void BuildPhysicsDemo(World& world) {
    // These rules belong to Physics2D and not to one world, so whatever an earlier scene set is
    // cleared first.
    Physics2D::ResetLayerCollisions();
    Physics2D::IgnoreLayerCollision(GameConfig::LayerBody, GameConfig::LayerBody);
    Physics2D::IgnoreLayerCollision(GameConfig::LayerArrow, GameConfig::LayerArrow);

    AddScenery(world);

    GameManager& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
    gm.gameState = GAME_STATE::PLAYING;
    FillProjectileTables(Art::Of(world));
    world.CreateObject(GameConfig::TextPool).AddComponent<ObjectPool>();
    world.CreateObject(GameConfig::TextPoolText).AddComponent<ObjectPool>();

    auto& director = world.CreateObject("Director").AddComponent<DemoDirector>();
    for (const Target& t : kTargets) {
        GameObject& o = world.CreateObject(t.skin);
        o.transform().SetPosition(t.position);
        if (t.facesLeft) o.transform().SetEulerAngles({0, 180, 0});
        auto& c = o.AddComponent<CharacterBase>();
        c.lifeCur = c.life = 2;
        BuildRagdoll(o, t.skin, 10, c);
        // Comes after BuildRagdoll, as there are no parts to save before it.
        c.ragdoll.SaveRestPose();
        director.characters.push_back(&c);

        GameObject& tile = world.CreateObject("Tile");
        auto& picture = tile.AddComponent<SpriteRenderer>();
        picture.sprite = Sprites::Get("world/tile_meadow");
        tile.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Static);
        tile.AddComponent<BoxCollider2D>().size = {1.2f, 0.3f};
        // The drop grows with the skin's scale, so a larger figure gets a lower tile. At scale 1
        // the archer's root at y 0.6 puts the tile's centre at -0.3 and the top of its box at
        // -0.15.
        tile.transform().SetPosition(t.position - Vec3(0, 0.9f * SkinScale(t.skin), 0));
    }
    AddSoundManager(world);
}
}  // namespace

void RegisterDemoScene() {
    World::RegisterScene("physics-demo", BuildPhysicsDemo);
}
