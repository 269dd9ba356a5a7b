/*
 * Plays a pretend video as an overlay of ordinary UI objects in the current world. Each way to
 * show one first asks CanPlay, then Play builds the overlay and gives its length, bar and callback
 * to a player component. That component counts time on its updates and ends the video when the
 * time is up or the close button is pressed. The result reaches the callback once, whichever way
 * the overlay goes. A weak reference to the overlay's root is what tells whether a video is still
 * up.
 */
#include "platform/HouseAds.h"

#include <utility>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace {

constexpr float kInterstitialSeconds = 2;
constexpr int kSortingOrder = 1000;  // above every panel of the game
constexpr double kEpsilon = 1e-6;    // step sums drift by a hair

// Counts the video's game time, fills the bar and takes the overlay down when it ends.
class HouseAdPlayer : public Component {
  public:
    float seconds = 4;
    UIImage* bar = nullptr;
    std::function<void(ShowResult)> onResult;  // empty for videos nobody waits for

    void OnUpdate() override {
        watched_ += world().time.deltaTime;
        bar->fillAmount = Clamp01(float(watched_ / seconds));
        // The margin saves an extra step when the sum lands just short: for a 4 second video,
        // 3.9999995 already counts as the end.
        if (watched_ >= seconds - kEpsilon) End(ShowResult::Finished);
    }
    // Closing early gives up the reward.
    void Close() { End(ShowResult::Skipped); }
    // Taken down some other way (its world went away, which runs no destroy hooks): the
    // player did not see it through.
    ~HouseAdPlayer() override { Report(ShowResult::Skipped); }

  private:
    void End(ShowResult result) {
        // Gone before the game hears of it, so the game may ask for the next video at once.
        world().Destroy(gameObject());
        Report(result);
    }
    void Report(ShowResult result) {
        // The callback is taken out before it is called, so the destructor's later report finds
        // nothing and a result is not given twice. It also lets the callback start another video
        // without this one reporting again.
        if (auto report = std::exchange(onResult, nullptr)) report(result);
    }

    double watched_ = 0;
};

// The position is relative to the parent. The rectangle is added here, so callers can fetch it
// from the returned part, as the backdrop does.
GameObject& AddPart(const char* name, Transform& parent, const Vec2& at, const Vec2& size) {
    GameObject& part = parent.gameObject().world().CreateObject(name, &parent);
    part.transform().SetLocalPosition({at, 0});
    part.AddComponent<UIRect>().size = size;
    return part;
}

UIImage& AddImage(GameObject& part, const Color& color, float radius) {
    UIImage& image = part.AddComponent<UIImage>();
    image.color = color;
    image.radius = radius;
    return image;
}

void AddText(GameObject& part, const char* text, float fontSize) {
    UIText& label = part.AddComponent<UIText>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = {1, 1, 1, 1};
}

Color Navy() {
    Color navy = Color::FromHex("#23243a");
    navy.a = 0.92f;
    return navy;
}

}  // namespace

HouseAds::HouseAds(Mode mode, float videoSeconds) : mode_(mode), videoSeconds_(videoSeconds) {}

// The match is exact and minds case: "Ready" is refused.
bool HouseAds::ParseMode(std::string_view text, Mode& out) {
    constexpr std::pair<std::string_view, Mode> kModes[] = {
        {"ready", Mode::Ready}, {"none", Mode::None}, {"fail", Mode::Fail}};
    for (auto& [name, mode] : kModes)
        if (text == name) {
            out = mode;
            return true;
        }
    return false;
}

void HouseAds::Initialize(std::string gameId, bool testMode) {
    gameId_ = std::move(gameId);
    Log::Info("House ads: game id '" + gameId_ + "'" + (testMode ? " (test mode)" : ""));
}

bool HouseAds::IsReady() {
    return mode_ != Mode::None;  // a failing network still says it is ready
}

bool HouseAds::showing() const {
    // Nothing here clears overlay_ when a video ends; the reference itself turns false once the
    // object is gone.
    return bool(overlay_);
}

// The mode is checked before the moment, so None and Fail give their answer even without a world.
bool HouseAds::CanPlay(std::string_view what) {
    if (mode_ == Mode::None) {
        Log::Info("House ads: no video for " + std::string(what));
        return false;
    }
    if (mode_ == Mode::Fail) {
        Log::Warning("House video failed to play");
        return false;
    }
    if (showing() || !World::HasCurrent()) {
        Log::Warning("House ads: cannot play " + std::string(what) +
                     (showing() ? " while another video plays" : " without a world"));
        return false;
    }
    return true;
}

void HouseAds::Show() {
    if (CanPlay("a plain video")) Play(videoSeconds_, nullptr);
}

void HouseAds::Show(std::string placement, std::function<void(ShowResult)> onResult) {
    // When nothing can play, Failed is reported before Show returns; otherwise the result comes
    // later, from the player. An empty onResult is allowed in both cases.
    if (CanPlay("'" + placement + "'"))
        Play(videoSeconds_, std::move(onResult));
    else if (onResult)
        onResult(ShowResult::Failed);
}

void HouseAds::ShowInterstitial() {
    // Has its own short length, whatever videoSeconds_ says, and nobody hears the result.
    if (CanPlay("an interstitial")) Play(kInterstitialSeconds, nullptr);
}

// Call only after CanPlay has said yes: it needs a current world, and a second overlay would
// replace the reference to the first.
void HouseAds::Play(float seconds, std::function<void(ShowResult)> onResult) {
    World& world = World::Current();
    GameObject& root = world.CreateObject("HouseAdOverlay");
    world.DontDestroyOnLoad(root);  // a scene change behind the video keeps it playing
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;

    // The backdrop takes every press, so nothing of the game below is touched.
    GameObject& backdrop = AddPart("Backdrop", root.transform(), {0, 0}, Canvas::size());
    backdrop.GetComponent<UIRect>()->fillCanvas = true;
    AddImage(backdrop, {0.02f, 0.02f, 0.05f, 0.85f}, 0).raycastTarget = true;

    GameObject& panel = AddPart("Panel", root.transform(), {0, 0}, {760, 400});
    UIImage& frame = AddImage(panel, Navy(), 24);
    frame.borderWidth = 3;
    frame.borderColor = {1, 1, 1, 0.35f};
    AddText(AddPart("Title", panel.transform(), {0, 100}, {700, 80}), "Spear Ragdoll", 64);
    // The wording depends on whether somebody waits for a result, so it must be chosen before
    // onResult is moved into the player below.
    AddText(AddPart("Subtitle", panel.transform(), {0, 20}, {700, 48}),
            onResult ? "Watch to the end for your reward" : "The game goes on in a moment", 32);

    GameObject& track = AddPart("Bar", panel.transform(), {0, -90}, {560, 28});
    AddImage(track, {0, 0, 0, 0.45f}, 14);
    // The fill has the same size as its track and lies on it; the player raises fillAmount from 0
    // to 1, so after 1 of 4 seconds it is 0.25.
    UIImage& fill = AddImage(AddPart("Fill", track.transform(), {0, 0}, {560, 28}),
                             Color::FromHex("#ffc23d"), 14);
    fill.fillAmount = 0;

    // The button hangs on its own anchored object instead of the panel, so it keeps to the corner
    // of the canvas whatever the panel's size. The negative offset draws it inwards.
    GameObject& corner = world.CreateObject("CloseCorner", &root.transform());
    UIAnchor& anchor = corner.AddComponent<UIAnchor>();
    anchor.anchor = {1, 1};
    anchor.offset = {-80, -80};
    anchor.Apply();
    GameObject& close = AddPart("Close", corner.transform(), {0, 0}, {96, 96});
    // A radius of 48, half the side of 96, makes the square a disc.
    UIImage& disc = AddImage(close, {1, 1, 1, 0.15f}, 48);
    disc.borderWidth = 3;
    disc.borderColor = {1, 1, 1, 0.6f};
    UIButton& button = close.AddComponent<UIButton>();
    AddText(AddPart("Label", close.transform(), {0, 0}, {96, 96}), "X", 48);

    HouseAdPlayer& player = root.AddComponent<HouseAdPlayer>();
    // The player uses bar without a null check, so its fields must be set before its first update.
    player.seconds = seconds;
    player.bar = &fill;
    player.onResult = std::move(onResult);
    // A weak reference, since a press may still arrive after the player is gone; it then does
    // nothing.
    Ref<HouseAdPlayer> watching(&player);
    button.onClick.AddListener([watching] {
        if (watching) watching->Close();
    });
    overlay_ = &root;
}
