// Upright pictures, texts, panels and dims are blitted; the game's screens drawn that way must
// look like the same screens drawn all through triangles, pixel by pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "SceneFixture.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Graphics.h"
#include "platform/ImageFile.h"
#include "platform/PicturePreview.h"

namespace {

struct Shape {
    int width, height;
};

// Pixels of `a` that have no pixel of `b` at most one pixel away within `tolerance` on every
// channel: a picture that starts a pixel further or samples a neighbouring texel passes, a
// missing, misplaced, mirrored or miscoloured one does not.
double Unmatched(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w, int h,
                 int tolerance) {
    auto close = [tolerance](uint32_t p, uint32_t q) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)) > tolerance)
                return false;
        return true;
    };
    long unmatched = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = a[size_t(y) * w + x];
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int qx = x + dx, qy = y + dy;
                    found =
                        qx >= 0 && qy >= 0 && qx < w && qy < h && close(p, b[size_t(qy) * w + qx]);
                }
            unmatched += !found;
        }
    return double(unmatched) / (double(w) * h);
}

double MeanDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            sum += std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255));
    return sum / (3.0 * double(a.size()));
}

// The world's current frame through triangles and through blits.
void ExpectBlitsLikeTriangles(Engine& engine, World& world, const std::string& screen) {
    std::vector<uint32_t> triangles, blits;
    engine.SetFastPaths(false);
    engine.Render(world);
    ASSERT_TRUE(engine.ReadFrame(triangles));
    engine.SetFastPaths(true);
    engine.Render(world);
    ASSERT_TRUE(engine.ReadFrame(blits));
    const int w = Screen::width, h = Screen::height;
    EXPECT_LT(Unmatched(blits, triangles, w, h, 24), 0.001) << screen;
    EXPECT_LT(Unmatched(triangles, blits, w, h, 24), 0.001) << screen;
    EXPECT_LT(MeanDifference(blits, triangles), 3.0) << screen;
}

// The world's current frame through SDL's blitter and through the engine's own: the same to
// the bit, alpha included.
void ExpectOwnBlitterLikeSdls(Engine& engine, World& world, const std::string& screen) {
    std::vector<uint32_t> sdl, own;
    engine.SetOwnBlitter(false);
    engine.Render(world);
    ASSERT_TRUE(engine.ReadFrame(sdl));
    engine.SetOwnBlitter(true);
    engine.Render(world);
    ASSERT_TRUE(engine.ReadFrame(own));
    ASSERT_EQ(sdl.size(), own.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < sdl.size(); ++i)
        if (sdl[i] != own[i] && differ++ == 0) first = i;
    EXPECT_EQ(differ, 0u) << screen << ": the first at " << first % size_t(Screen::width) << ","
                          << first / size_t(Screen::width) << " is " << std::hex << own[first]
                          << " where SDL drew " << sdl[first];
}

struct BlitDrawing : SceneFixture, testing::WithParamInterface<Shape> {
    Engine engine;

    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(engine.Init({true, GetParam().width, GetParam().height, "drawing"}));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        engine.Shutdown();
    }

    // The current frame through triangles and through blits, compared. The screen-wide
    // scenery stays out: triangles through a picture wider than the screen sample one half
    // of it some pixels off (the seam across the trees that blitting mended).
    void ExpectSamePicture(const std::string& screen) {
        std::vector<GameObject*> scenery;
        for (const char* layer : {"Background", "Trees", "Ground"})
            if (GameObject* o = world->FindObject(layer)) scenery.push_back(o);
        for (GameObject* o : scenery) o->SetActive(false);
        ExpectBlitsLikeTriangles(engine, *world, screen);
        for (GameObject* o : scenery) o->SetActive(true);
    }
    void TapAndWait(const std::string& name) {
        Tap(name);
        Seconds(1);
    }
};

TEST_P(BlitDrawing, EveryKindOfScreenLooksAsItDidThroughTriangles) {
    Load("MainMenu");
    Seconds(1.5f);
    ExpectSamePicture("title");
    TapAndWait("BtnSinglePlayer");
    if (IsShown("BtnSkip")) TapAndWait("BtnSkip");
    ExpectSamePicture("single-player menu");
    TapAndWait("BtnPlay");
    Seconds(3);  // archers come in, facing the thrower
    ExpectSamePicture("in game");
    TapAndWait("BtnPause");
    ExpectSamePicture("pause");
}

// The scenery wider than the screen, the field, the interface over it and the pause panel's
// dim, each as SDL's blitter draws them.
TEST_P(BlitDrawing, TheEnginesOwnBlitterDrawsEveryScreenAsSdlsDoes) {
    Load("MainMenu");
    Seconds(1.5f);
    ExpectOwnBlitterLikeSdls(engine, *world, "title");
    TapAndWait("BtnSinglePlayer");
    if (IsShown("BtnSkip")) TapAndWait("BtnSkip");
    TapAndWait("BtnPlay");
    Seconds(3);
    ExpectOwnBlitterLikeSdls(engine, *world, "in game");
    TapAndWait("BtnPause");
    ExpectOwnBlitterLikeSdls(engine, *world, "pause");
}

// The spear kind in hand is marked on its button: the highlight must change the button's
// pixels, not just be switched on.
TEST_P(BlitDrawing, TheChosenSpearButtonIsVisiblyMarked) {
    Load("MainMenu");
    Seconds(1.5f);
    TapAndWait("BtnSinglePlayer");
    if (IsShown("BtnSkip")) TapAndWait("BtnSkip");
    TapAndWait("BtnPlay");
    TapAndWait("ArrowSelect0");
    GameObject* highlight = Shown("ArrowSelect0Highlight");
    ASSERT_NE(highlight, nullptr) << "the plain spear's button is not marked as chosen";
    auto frame = [&] {
        std::vector<uint32_t> pixels;
        engine.Render(*world);
        EXPECT_TRUE(engine.ReadFrame(pixels));
        return pixels;
    };
    const std::vector<uint32_t> marked = frame();
    highlight->SetActive(false);
    const std::vector<uint32_t> plain = frame();
    highlight->SetActive(true);

    const Vec2 center = Shown("ArrowSelect0")->GetComponent<UIRect>()->ScreenCenter();
    const int half = int(56 * Canvas::scale());  // the button's own box
    const int w = Screen::width, h = Screen::height;
    int inside = 0, changed = 0;
    for (int y = int(center.y) - half; y < int(center.y) + half; ++y)
        for (int x = int(center.x) - half; x < int(center.x) + half; ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            ++inside;
            const size_t i = size_t(y) * w + x;
            changed += (marked[i] & 0xffffff) != (plain[i] & 0xffffff);
        }
    ASSERT_GT(inside, 0);
    EXPECT_GT(changed, inside / 4) << changed << " of " << inside << " pixels change";
}

// Every way a picture reaches the screen, large enough to count: mirrored by its flag and by
// its scale, grown, turned, a world text; panels with corners and borders faded by their
// group, cut by their fill, a dim, a picture kept to its shape, one pulsing, a text.
TEST(BlitDrawingKinds, EachDrawLooksAsItDoesThroughTriangles) {
    EngineContext context(EngineContext::Setup{});
    Engine engine;
    ASSERT_TRUE(engine.Init({true, 640, 360, "drawing"}));
    {
        World world;
        GameObject& cam = world.CreateObject("Camera");
        cam.AddComponent<Camera>().orthographicSize = 2.5f;
        auto sprite = [&](const char* name, Vec3 at, bool flip, Vec3 scale, float degrees) {
            GameObject& o = world.CreateObject(name);
            o.transform().SetPosition(at);
            o.transform().SetLocalScale(scale);
            o.transform().SetEulerAngles({0, 0, degrees});
            auto& r = o.AddComponent<SpriteRenderer>();
            r.sprite = Sprites::Get(name);
            r.color = {1, 1, 1, 1};
            r.flipX = flip;
        };
        sprite("items/bow_fire", {-3.5f, 1, 0}, true, {1.5f, 1.5f, 1}, 0);
        sprite("items/bow_freeze", {-1.5f, 1, 0}, false, {-1.5f, 1.5f, 1}, 0);
        sprite("items/helmet2", {0.5f, 1, 0}, false, {2.2f, 2.2f, 1}, 0);
        sprite("projectiles/spear_fire", {2.5f, 1, 0}, false, {3, 3, 1}, 90);
        GameObject& label = world.CreateObject("Label");
        label.transform().SetPosition({-2, -1.8f, 0});
        auto& text = label.AddComponent<TextMesh>();
        text.text = "Level 7";
        text.color = {1, 0.9f, 0.2f, 1};
        text.characterSize = 0.6f;

        GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        auto part = [&](Vec2 at, Vec2 size) -> GameObject& {
            GameObject& o = world.CreateObject("Part", &root.transform());
            o.transform().SetPosition({at, 0});
            o.AddComponent<UIRect>().size = size;
            return o;
        };
        auto panel = [&](Vec2 at, Vec2 size, Color color, float radius, float border) {
            UIImage& img = part(at, size).AddComponent<UIImage>();
            img.color = color;
            img.radius = radius;
            img.borderWidth = border;
            img.borderColor = {1, 1, 1, 0.6f};
            return &img;
        };
        panel({0, 0}, {1280, 720}, {0.05f, 0.05f, 0.1f, 0.4f}, 0, 0);
        panel({300, -150}, {360, 220}, {0.2f, 0.3f, 0.6f, 0.9f}, 30, 6)
            ->gameObject()
            .AddComponent<CanvasGroup>()
            .alpha = 0.6f;
        panel({300, 150}, {360, 80}, {0.1f, 0.8f, 0.2f, 1}, 20, 0)->fillAmount = 0.4f;
        UIImage& fitted = part({-400, -200}, {300, 120}).AddComponent<UIImage>();
        fitted.sprite = Sprites::Get("items/shield");
        fitted.color = {1, 1, 1, 1};
        fitted.preserveAspect = true;
        // A card's frame picture in a card narrower than the picture: it fills the card.
        UIImage& narrowed = part({-560, 60}, {140, 304}).AddComponent<UIImage>();
        narrowed.sprite = Sprites::Get("ui/shop_slot_active");
        narrowed.color = {1, 1, 1, 1};
        GameObject& pulsing = part({-120, -200}, {140, 140});
        pulsing.transform().SetLocalScale({1.13f, 1.13f, 1});
        UIImage& star = pulsing.AddComponent<UIImage>();
        star.sprite = Sprites::Get("items/star");
        star.color = {1, 0.8f, 0.8f, 0.9f};
        UIText& caption = part({300, -150}, {340, 200}).AddComponent<UIText>();
        caption.text = "<color=#FFD000>SCORE</color> 120";
        caption.fontSize = 60;

        ExpectBlitsLikeTriangles(engine, world, "every kind");
        ExpectOwnBlitterLikeSdls(engine, world, "every kind");
    }
}

// Turned pictures are turned into pictures of their own and blitted: at any angle, mirrored
// by their flag or by their scale, and as the limbs of a ragdoll are, they must look as they
// do through triangles.
TEST(BlitDrawingKinds, TurnedPicturesLookAsTheyDoThroughTriangles) {
    EngineContext context(EngineContext::Setup{});
    Engine engine;
    ASSERT_TRUE(engine.Init({true, 640, 360, "drawing"}));
    {
        World world;
        world.CreateObject("Camera").AddComponent<Camera>().orthographicSize = 2.5f;
        struct Turned {
            const char* sprite;
            float degrees;
            bool flip;
            float scaleX;
        };
        const Turned turned[] = {{"projectiles/spear_freeze", 13, false, 1.4f},
                                 {"projectiles/spear_default", 145, true, 1.4f},
                                 {"projectiles/arrow", 290, false, -2},
                                 {"items/helmet1", 37, false, 1.6f},
                                 {"items/helmet3", 200, true, -1.6f},
                                 {"items/bow_poison", 271, false, 1.2f}};
        float x = -3.4f;
        std::vector<GameObject*> parts;
        for (const Turned& t : turned) {
            GameObject& o = world.CreateObject(t.sprite);
            parts.push_back(&o);
            o.transform().SetPosition({x, x < 0 ? 0.9f : -0.9f, 0});
            o.transform().SetLocalScale({t.scaleX, std::abs(t.scaleX), 1});
            o.transform().SetEulerAngles({0, 0, t.degrees});
            auto& r = o.AddComponent<SpriteRenderer>();
            r.sprite = Sprites::Get(t.sprite);
            r.color = {1, 1, 1, 1};
            r.flipX = t.flip;
            x += 1.35f;
        }
        ExpectBlitsLikeTriangles(engine, world, "turned");
        ExpectOwnBlitterLikeSdls(engine, world, "turned");
        // A part that turns a hair and moves under a pixel may keep its last picture: it must
        // still lie where triangles put it.
        for (GameObject* o : parts) {
            o->transform().SetPosition(o->transform().position() + Vec3(0.004f, -0.003f, 0));
            o->transform().SetEulerAngles(o->transform().eulerAngles() + Vec3(0, 0, 0.1f));
        }
        ExpectBlitsLikeTriangles(engine, world, "turned a little further");
    }
}

// While the camera leans in, pictures are scaled from those made at the scale it held: upright
// ones, tinted ones and one that crosses the frame's edge as SDL scales them, to the bit; turned
// ones as triangles would draw them, which sample the same pictures.
TEST(BlitDrawingKinds, PicturesLookTheSameWhileTheCameraZooms) {
    EngineContext context(EngineContext::Setup{});
    Engine engine;
    ASSERT_TRUE(engine.Init({true, 640, 360, "drawing"}));
    {
        World world;
        auto& cam = world.CreateObject("Camera").AddComponent<Camera>();
        cam.orthographicSize = 2.5f;
        struct Part {
            const char* sprite;
            Vec3 at;
            float scale, degrees;
            Color color;
        };
        const Part parts[] = {{"items/helmet2", {-3, 1, 0}, 2.2f, 0, {1, 1, 1, 1}},
                              {"items/bow_fire", {-0.5f, 1, 0}, 1.5f, 0, {1, 0.7f, 0.5f, 0.8f}},
                              {"items/shield", {4.2f, -1.6f, 0}, 2.5f, 0, {1, 1, 1, 1}},
                              {"items/star", {-4.4f, -1.8f, 0}, 2, 0, {0.9f, 1, 0.9f, 0.9f}},
                              {"projectiles/spear_fire", {1.5f, -0.5f, 0}, 2.5f, 33, {1, 1, 1, 1}},
                              {"items/helmet3", {-1.6f, -1.2f, 0}, 1.8f, 250, {1, 1, 1, 1}},
                              {"items/bow_poison", {2.6f, 1.2f, 0}, 1.2f, 160, {1, 1, 1, 0.7f}}};
        std::vector<GameObject*> upright;
        for (const Part& p : parts) {
            GameObject& o = world.CreateObject(p.sprite);
            o.transform().SetPosition(p.at);
            o.transform().SetLocalScale({p.scale, p.scale, 1});
            o.transform().SetEulerAngles({0, 0, p.degrees});
            auto& r = o.AddComponent<SpriteRenderer>();
            r.sprite = Sprites::Get(p.sprite);
            r.color = p.color;
            if (p.degrees == 0) upright.push_back(&o);
        }
        for (int i = 0; i < 40; ++i) engine.Render(world);  // the pictures settle at this scale
        for (float lean : {0.93f, 0.8f}) {
            cam.orthographicSize = 2.5f * lean;
            const std::string shown = "leaning in to " + std::to_string(lean);
            ExpectOwnBlitterLikeSdls(engine, world, shown);
            for (GameObject* o : upright) o->SetActive(false);
            ExpectBlitsLikeTriangles(engine, world, shown + ", turned parts");
            for (GameObject* o : upright) o->SetActive(true);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drawing, BlitDrawing,
                         testing::Values(Shape{1280, 720}, Shape{960, 720}, Shape{1680, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

namespace {

struct Layer {
    const char* sprite;
    float y = 0;
    bool flipX = false;
};

// An engine drawing screen-wide layers and keeping their pictures in `dir`.
struct SceneryDrawing {
    EngineContext context{EngineContext::Setup{}};
    Engine engine;
    World world;

    SceneryDrawing(const std::string& dir, std::initializer_list<Layer> layers, Shape screen,
                   uintmax_t budget = PictureCache::kDefaultBudget) {
        engine.KeepPicturesIn(dir, budget);
        EXPECT_TRUE(engine.Init({true, screen.width, screen.height, "cache"}));
        world.CreateObject("Camera").AddComponent<Camera>();
        int order = 0;
        for (const Layer& l : layers) {
            auto& r = world.CreateObject(l.sprite).AddComponent<SpriteRenderer>();
            r.sprite = Sprites::Get(l.sprite);
            r.flipX = l.flipX;
            r.sortingOrder = order++;
            r.transform().SetPosition({0, l.y, 0});
        }
    }
    std::vector<uint32_t> Frame(bool waitForPictures = true) {
        std::vector<uint32_t> pixels;
        engine.Render(world, waitForPictures);
        EXPECT_TRUE(engine.ReadFrame(pixels));
        return pixels;
    }
};

// Screen-wide layers drawn by a fresh engine that keeps pictures in `dir`.
std::vector<uint32_t> DrawScenery(const std::string& dir, std::initializer_list<Layer> layers,
                                  Shape screen, uintmax_t budget = PictureCache::kDefaultBudget) {
    return SceneryDrawing(dir, layers, screen, budget).Frame();
}

// The background fills the screen; the ground strip, in the drawing's own proportions, comes
// out narrower than the size asked for and must be found all the same.
TEST(PictureCache, AScreenWidePictureIsKeptReadBackAndMadeAgainWhenItsFileIsNotWhole) {
    namespace fs = std::filesystem;
    struct Case {
        const char* sprite;
        Shape screen;
    };
    for (const Case& c :
         {Case{"world/bg_meadow", {640, 360}}, Case{"world/land_meadow", {1280, 720}}}) {
        SCOPED_TRACE(c.sprite);
        const fs::path dir =
            fs::path(testing::TempDir()) / ("pictures-" + std::to_string(getpid()));
        fs::remove_all(dir);
        const std::vector<uint32_t> made = DrawScenery(dir.string(), {{c.sprite}}, c.screen);
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir)) kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u);
        const auto whole = fs::file_size(kept[0]);

        // The kept file is what the next run draws: paint it red and the picture is red
        // (both lie just above the middle of the screen).
        {
            std::fstream f(kept[0], std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(12);
            const uint32_t red = 0xffff0000;
            for (uintmax_t i = 12; i + 4 <= whole; i += 4)
                f.write(reinterpret_cast<const char*>(&red), 4);
        }
        const std::vector<uint32_t> fromFile = DrawScenery(dir.string(), {{c.sprite}}, c.screen);
        const size_t aboveMiddle =
            size_t(c.screen.height / 2 - 5) * size_t(c.screen.width) + size_t(c.screen.width / 2);
        EXPECT_EQ(fromFile[aboveMiddle], 0xffff0000u);

        // A file cut short (a run stopped while writing it) is made again from the drawing.
        fs::resize_file(kept[0], whole / 2);
        EXPECT_EQ(DrawScenery(dir.string(), {{c.sprite}}, c.screen), made);
        EXPECT_EQ(fs::file_size(kept[0]), whole);
        fs::remove_all(dir);
    }
}

// The three screen-wide layers, the trees twice, once mirrored.
std::vector<uint32_t> DrawSceneryLayers(const std::string& dir) {
    return DrawScenery(dir,
                       {{"world/bg_meadow"},
                        {"world/tree_meadow", -5},
                        {"world/tree_meadow", -4, true},
                        {"world/land_meadow", -5}},
                       {960, 540});
}

// Large pictures a frame needs are made side by side; the frame waits for all of them, so the
// first one drawn is already the finished picture the kept files give the next start.
TEST(PictureCache, TheFirstFrameWaitsForEveryNewLargePicture) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("layers-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::vector<uint32_t> made = DrawSceneryLayers(dir.string());
    size_t kept = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++kept;
    EXPECT_EQ(kept, 3u) << "the mirrored trees are the same kept picture";
    const std::vector<uint32_t> fromFiles = DrawSceneryLayers(dir.string());
    EXPECT_EQ(made, fromFiles);
    // Nothing stands in for a missing picture (magenta).
    EXPECT_EQ(std::count(made.begin(), made.end(), 0xffff00ffu), 0);
    fs::remove_all(dir);
}

// A first start's frame that does not wait shows the previews of the layers still being
// rasterised (never magenta, never nothing); the frames after it take up the finished pictures,
// the very ones a waiting frame draws. The next start reads them back for its first frame.
TEST(PictureCache, AFrameThatDoesNotWaitShowsPreviewsUntilItsPicturesAreMade) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("previews-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::initializer_list<Layer> layers = {{"world/bg_canyon"},
                                                 {"world/tree_canyon", -5},
                                                 {"world/tree_canyon", -4, true},
                                                 {"world/land_canyon", -5}};
    const Shape screen{960, 540};
    const std::vector<uint32_t> finished = DrawScenery((dir / "waited").string(), layers, screen);
    {
        SceneryDrawing first((dir / "kept").string(), layers, screen);
        const std::vector<uint32_t> preview = first.Frame(false);
        EXPECT_TRUE(first.engine.PicturesPending());
        EXPECT_EQ(std::count(preview.begin(), preview.end(), 0xffff00ffu), 0);
        EXPECT_NE(preview, finished);
        EXPECT_LT(MeanDifference(preview, finished), 8.0);
        std::vector<uint32_t> later = preview;
        for (int i = 0; i < 3000 && first.engine.PicturesPending(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            later = first.Frame(false);
        }
        EXPECT_FALSE(first.engine.PicturesPending());
        EXPECT_EQ(later, finished);
    }
    SceneryDrawing next((dir / "kept").string(), layers, screen);
    EXPECT_EQ(next.Frame(false), finished);
    EXPECT_FALSE(next.engine.PicturesPending());
    fs::remove_all(dir);
}

// The title picks its scenery at random: once a window has shown its finished pictures, the
// other scenery is rasterised behind the game at the same size, and the next start that draws
// it reads it back for its first frame, just as a waiting frame makes it.
TEST(PictureCache, AWindowPreparesTheOtherSceneryForTheNextStart) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("similar-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const Shape screen{960, 540};
    {
        EngineContext context(EngineContext::Setup{});
        Engine engine;
        engine.KeepPicturesIn((dir / "kept").string());
        ASSERT_TRUE(engine.Init({false, screen.width, screen.height, "similar"}));
        World world;
        world.CreateObject("Camera").AddComponent<Camera>();
        world.CreateObject("bg").AddComponent<SpriteRenderer>().sprite =
            Sprites::Get("world/bg_meadow");
        // Frames until the window has shown the finished meadow twice.
        int finishedFrames = 0;
        for (int i = 0; i < 3000 && finishedFrames < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (engine.Render(world, false)) engine.Present();
            finishedFrames = engine.PicturesPending() ? 0 : finishedFrames + 1;
        }
        EXPECT_EQ(finishedFrames, 2);
        // The canyon is made behind the game, by a worker that may not have begun yet on a
        // busy machine, and a game that closes first rightly leaves it for another time.
        auto kept = [&dir] {
            return std::distance(fs::directory_iterator(dir / "kept"), fs::directory_iterator{});
        };
        const auto meadowOnly = kept();
        for (int i = 0; i < 5000 && kept() == meadowOnly; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }  // closing waits for the worker to finish the canyon it has begun
    const std::vector<uint32_t> made =
        DrawScenery((dir / "made").string(), {{"world/bg_canyon"}}, screen);
    SceneryDrawing next((dir / "kept").string(), {{"world/bg_canyon"}}, screen);
    EXPECT_EQ(next.Frame(false), made);
    EXPECT_FALSE(next.engine.PicturesPending()) << "the canyon was not prepared";
    fs::remove_all(dir);
}

// Every picture that has a preview ships one made from its current drawing, at the
// preview's size: an SVG changed without `previews` run again would draw a first start's
// scenery late.
TEST(PictureCache, EveryScreenWidePictureShipsAPreviewOfItsDrawing) {
    const std::vector<const Sprite*> listed = PicturePreview::Listed();
    EXPECT_GE(listed.size(), 6u) << "the three scenery layers of both themes";
    for (const Sprite* sprite : listed) {
        std::ifstream in(Assets::Path("sprites/" + sprite->file + ".svg"), std::ios::binary);
        const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string file = Assets::Path(PicturePreview::File(*sprite, svg));
        ImageFile preview;
        ASSERT_TRUE(preview.Read(file)) << file << " is missing: run build/test/previews";
        EXPECT_NEAR(preview.width, PicturePreview::Width(*sprite), 1) << file;
        EXPECT_NEAR(preview.height, PicturePreview::Height(*sprite), 1) << file;
    }
}

// Kept pictures past the budget go, those used longest ago first: a picture made early but
// drawn again since stays, one not drawn since goes.
TEST(PictureCache, PicturesUsedLongestAgoGoOncePastTheBudget) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("budget-" + std::to_string(getpid()));
    fs::remove_all(dir);
    auto onlyFile = [](const fs::path& folder) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files[0];
    };
    const Shape small{640, 360}, large{800, 450};
    DrawScenery((dir / "large").string(), {{"world/bg_meadow"}}, large);
    const uintmax_t largeBytes = fs::file_size(onlyFile(dir / "large"));

    const fs::path kept = dir / "kept";
    DrawScenery(kept.string(), {{"world/bg_meadow"}}, small);
    const fs::path meadow = onlyFile(kept);
    DrawScenery(kept.string(), {{"world/bg_canyon"}}, small);
    fs::path canyon;
    for (const auto& entry : fs::directory_iterator(kept))
        if (entry.path() != meadow) canyon = entry.path();
    ASSERT_FALSE(canyon.empty());
    // Both from an earlier run, the meadow the older; it is drawn again in this one.
    const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(meadow, earlier - std::chrono::minutes(1));
    fs::last_write_time(canyon, earlier);
    DrawScenery(kept.string(), {{"world/bg_meadow"}}, small);

    DrawScenery(kept.string(), {{"world/bg_meadow"}}, large,
                fs::file_size(meadow) + largeBytes + 100);
    EXPECT_TRUE(fs::exists(meadow));
    EXPECT_FALSE(fs::exists(canyon));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(kept)) ++files;
    EXPECT_EQ(files, 2u);
    fs::remove_all(dir);
}

}  // namespace
