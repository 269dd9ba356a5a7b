/*
 * Runs a world's interface: layout, hit tests and the presses that become clicks, flips, slider
 * values and scrolling. UISystem flattens its active canvases into a list with parents before
 * children, and Raycast picks the topmost target under a point. EarlyStep first settles anchors
 * and gliding lists, then takes the main pointer through BeginPress, HoldPress and EndPress, which
 * share press_, and follows other fingers separately. The system is made on first use and deletes
 * itself with its world. Layout is in canvas units, with the origin at the screen's centre and y
 * pointing up.
 */
#include "platform/UI.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/Address.h"
#include "platform/EngineContext.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UIMarkup.h"
#include "platform/UISystem.h"

namespace {
// The world's interface, kept by the world.
struct UiOfWorld {
    UISystem* ui = nullptr;
};
// The system whose canvases answer Input::IsPointerOverUI.
UISystem* gHitTester = nullptr;

// Below this speed (canvas units per second) a released list has stopped.
constexpr float kStopSpeed = 1;

// Points on the edge count as inside. When min lies beyond max, as for an empty clip area, no
// point does.
bool Inside(const Vec3& p, const Vec2& min, const Vec2& max) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

bool IsRaycastTarget(const GameObject& o) {
    // A live control catches the pointer whatever its image says; a plain image or text does so by
    // its raycastTarget flag.
    if (LiveComponent<UIButton>(o) || LiveComponent<UIToggle>(o) || LiveComponent<UISlider>(o) ||
        LiveComponent<UIScrollView>(o))
        return true;
    const UIImage* image = LiveComponent<UIImage>(o);
    const UIText* text = LiveComponent<UIText>(o);
    return (image && image->raycastTarget) || (text && text->raycastTarget);
}

Color Tinted(const Color& c, const Color& tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

// A scroll view's window and its content, in canvas units.
struct ScrollFrame {
    Vec2 viewMin, viewMax, contentMin, contentMax;
    // How far the content can scroll: 1000 units of content in a view of 600 give 400. Zero or
    // less means it fits and has nowhere to go.
    Vec2 range() const { return (contentMax - contentMin) - (viewMax - viewMin); }
};

bool FrameOf(const UIScrollView& s, ScrollFrame& f) {
    const UIRect* view = s.GetComponent<UIRect>();
    const UIRect* content = s.content ? s.content->GetComponent<UIRect>() : nullptr;
    // On false the frame is not filled in, so callers must leave before reading it.
    if (!view || !content) return false;
    view->Corners(f.viewMin, f.viewMax);
    content->Corners(f.contentMin, f.contentMax);
    return true;
}

// The shift along one axis that brings the content back: it covers the whole view, or, when
// it is smaller than the view, it sits at the start edge.
float BoundsCorrection(float contentMin, float contentMax, float viewMin, float viewMax,
                       bool startAtMin) {
    if (contentMax - contentMin <= viewMax - viewMin)
        return startAtMin ? viewMin - contentMin : viewMax - contentMax;
    // With a view from 0 to 600 and content from -500 to 500, the upper edge falls 100 short and
    // the shift is +100.
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    return 0;
}

// Moves the content back inside its bounds along the axes that scroll; which axes it hit.
glm::bvec2 KeepInBounds(UIScrollView& s) {
    ScrollFrame f;
    if (!FrameOf(s, f)) return {false, false};
    Vec2 shift{0, 0};
    if (s.horizontal)
        shift.x = BoundsCorrection(f.contentMin.x, f.contentMax.x, f.viewMin.x, f.viewMax.x, true);
    if (s.vertical)
        shift.y = BoundsCorrection(f.contentMin.y, f.contentMax.y, f.viewMin.y, f.viewMax.y, false);
    // The small tolerance keeps rounding errors from counting as a hit, which would stop a gliding
    // list. An axis that does not scroll has no shift and so never hits.
    const glm::bvec2 hit{std::abs(shift.x) > 1e-4f, std::abs(shift.y) > 1e-4f};
    if (hit.x || hit.y) s.content->transform().Translate({shift, 0});
    return hit;
}

// A browser can only be asked from a real desktop or phone session.
bool WindowSystemRuns() {
    // The dummy and offscreen drivers of SDL show no window, so a run on them counts as having no
    // window system.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

constexpr std::string_view kColorOpen = "<color=#", kColorClose = "</color>";

// The length of an opening colour tag at the start of s (0 when there is none).
size_t OpeningColorTag(std::string_view s, Color& color) {
    if (!s.starts_with(kColorOpen)) return 0;
    size_t digits = 0;
    while (kColorOpen.size() + digits < s.size() &&
           std::isxdigit((unsigned char)s[kColorOpen.size() + digits]))
        ++digits;
    const size_t end = kColorOpen.size() + digits;
    // A colour needs exactly 6 or 8 hex digits and the closing bracket; anything else is no tag.
    // <color=#FF0000> gives a length of 15.
    if ((digits != 6 && digits != 8) || end >= s.size() || s[end] != '>') return 0;
    char hex[10] = "#";
    // At most eight digits get here, so the hash sign, the digits and the closing zero fit the ten
    // characters of hex.
    s.copy(hex + 1, digits, kColorOpen.size());
    hex[digits + 1] = '\0';
    color = Color::FromHex(hex);
    return end + 1;
}
}  // namespace

// ---- Markup ----

const std::vector<TextRun>& MarkupParser::Parse(std::string_view text, const Color& base) {
    // The list returned belongs to the parser and is overwritten by its next Parse.
    runs_.clear();
    // The base colour lies at the bottom of the stack and is never popped, so back() is valid
    // throughout. Nested tags return to the colour around them: in a<color=#FF0000>b</color>c the
    // c has the base colour again.
    colors_.assign(1, base);
    size_t runStart = 0;
    auto endRun = [&](size_t end) {
        if (end > runStart)
            runs_.push_back({text.substr(runStart, end - runStart), colors_.back()});
    };
    for (size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        Color marked;
        size_t tag = 0;
        if (text[i] == '\n') {
            endRun(i);
            // A break is a run of its own without text. The colour stack is left alone, so an open
            // colour goes on in the next line.
            runs_.push_back({{}, colors_.back(), true});
            tag = 1;
        } else if ((tag = OpeningColorTag(rest, marked))) {
            endRun(i);
            // Fading the whole text must fade its marked parts too: a base alpha of 0.5 halves
            // theirs.
            marked.a *= base.a;
            colors_.push_back(marked);
        } else if (colors_.size() > 1 && rest.starts_with(kColorClose)) {
            endRun(i);
            colors_.pop_back();
            tag = kColorClose.size();
        } else {
            // A character that starts no tag stays in the current run, so a malformed tag or a
            // closing one without its opening is kept as text.
            ++i;
            continue;
        }
        i += tag;
        runStart = i;
    }
    // Ends the last run; a colour that was never closed simply lasts until here.
    endRun(text.size());
    return runs_;
}

std::string UIText::PlainText() const {
    MarkupParser parser;
    std::string plain;
    for (const TextRun& run : parser.Parse(text, color)) {
        if (run.lineBreak)
            plain += '\n';
        else
            plain += run.text;
    }
    return plain;
}

const FittedText& UIText::Fitted() const {
    const UIRect* rect = gameObject().GetComponent<UIRect>();
    const Vec2 box = rect ? rect->effectiveSize() : Vec2(0, 0);
    // Wrapping and measuring are repeated when the text, its size or its box differ from the last
    // fit. The reference returned is to that kept result, which a later call may overwrite.
    if (text != fitFor_ || fontSize != fitSize_ || box != fitBox_) {
        fitFor_ = text;
        fitSize_ = fontSize;
        fitBox_ = box;
        fit_ = TextFit::Fit(text, fontSize, box, minFontScale);
    }
    return fit_;
}

// ---- Canvas ----

void Canvas::OnCreate() {
    UISystem::Of(world()).AddCanvas(*this);
}

void Canvas::OnDestroy() {
    // Find instead of Of: a canvas going away must not bring up a new system after the world's own
    // is gone.
    if (UISystem* ui = UISystem::Find(world())) ui->RemoveCanvas(*this);
}

float Canvas::scale() {
    // The smaller ratio wins, so the canvas is at least kReferenceHeight high and kNarrowestWidth
    // wide on any screen shape. If the height allows 2 pixels per unit and the width 1.5, the
    // scale is 1.5.
    return std::min(float(Screen::height) / kReferenceHeight,
                    float(Screen::width) / kNarrowestWidth);
}

Vec2 Canvas::size() {
    return Vec2(float(Screen::width), float(Screen::height)) / scale();
}

Vec2 Canvas::ToScreen(const Vec3& p) {
    const float s = scale();
    // Pixels count from the top left with y down, hence the minus. On a screen of 1000 by 800 at
    // scale 2, the canvas point (100, 50) lands on pixel (700, 300).
    return {Screen::width * 0.5f + p.x * s, Screen::height * 0.5f - p.y * s};
}

Vec3 Canvas::FromScreen(const Vec2& pixel) {
    const float s = scale();
    return {(pixel.x - Screen::width * 0.5f) / s, (Screen::height * 0.5f - pixel.y) / s, 0};
}

Canvas* Canvas::Of(const GameObject& object) {
    // The canvas is looked for on the root object alone; the answer is null when the root has
    // none.
    const Transform* root = &object.transform();
    while (root->parent()) root = root->parent();
    return root->gameObject().GetComponent<Canvas>();
}

std::vector<Canvas*> Canvas::All(World& world) {
    UISystem* ui = UISystem::Find(world);
    // Returns a copy, so the caller's list survives the next call that refills the system's own.
    return ui ? ui->ActiveCanvases() : std::vector<Canvas*>{};
}

// ---- Layout ----

void UIAnchor::Apply() {
    // Taken before the move: a pose this placing changes is read again next time.
    placedAt_ = Transform::changes();
    placedAnchor_ = anchor, placedOffset_ = offset, placedCanvas_ = Canvas::size();
    // The anchor is a fraction of the canvas: on a width of 1000, anchor 1 with offset -50 gives x
    // = 500 - 50 = 450. The z is kept below, as placing concerns x and y.
    const Vec2 p = (anchor - 0.5f) * placedCanvas_ + offset;
    transform().SetPosition({p.x, p.y, transform().position().z});
}

bool UIAnchor::InPlace() const {
    // A moved parent, a changed field and a resized screen each make the anchor due again.
    return transform().UnchangedSince(placedAt_) && anchor == placedAnchor_ &&
           offset == placedOffset_ && Canvas::size() == placedCanvas_;
}

Vec2 UIRect::effectiveSize() const {
    // The margin counts on both sides, and a negative one insets: -20 on a canvas 1000 wide leaves
    // 960.
    return fillCanvas ? Canvas::size() + 2 * margin : size;
}

void UIRect::Corners(Vec2& min, Vec2& max) const {
    // A mirrored object has a negative scale; the absolute value keeps min below max. Size 200 at
    // scale 0.5 with pivot 0 and position 10 spans 10 to 110. Rotation plays no part.
    const Vec2 extent = effectiveSize() * Vec2(glm::abs(transform().lossyScale()));
    min = Vec2(transform().position()) - pivot * extent;
    max = min + extent;
}

bool UIRect::Contains(const Vec3& canvasPoint) const {
    Vec2 min, max;
    Corners(min, max);
    return Inside(canvasPoint, min, max);
}

bool UIRect::ContainsScreen(const Vec2& screenPixel) const {
    return Contains(Canvas::FromScreen(screenPixel));
}

Vec2 UIRect::ScreenCenter() const {
    Vec2 min, max;
    Corners(min, max);
    return Canvas::ToScreen({(min + max) * 0.5f, 0});
}

// ---- Controls ----

void UIToggle::SetIsOn(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    // The graphic is set even when the value stays the same, which brings it back in line if
    // something else switched it.
    if (graphic) graphic->SetActive(on);
    if (changed && notify) onValueChanged.Invoke(on);
}

void UIToggle::OnEnable() {
    if (graphic) graphic->SetActive(isOn_);
}

float UISlider::normalizedValue() const {
    // Equal ends would divide by zero and read as 0. A maxValue below minValue works: the fraction
    // then grows as the value falls.
    return maxValue != minValue ? Clamp01((value_ - minValue) / (maxValue - minValue)) : 0;
}

void UISlider::SetValue(float v, bool notify) {
    // std::clamp needs its bounds in order, and the slider may run from high to low.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding, so dragging within the same whole number does not notify again.
    const bool changed = v != value_;
    value_ = v;
    ShowValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void UISlider::ShowValue() {
    const float n = normalizedValue();
    // The fill is updated before the checks below, so a slider without a handle or rect still
    // shows its value.
    if (fill) fill->fillAmount = n;
    const UIRect* rect = GetComponent<UIRect>();
    if (!handle || !rect) return;
    Vec2 min, max;
    rect->Corners(min, max);
    Vec3 p = handle->transform().position();
    p.x = min.x + n * (max.x - min.x);
    handle->transform().SetPosition(p);
}

Vec2 UIScrollView::normalizedPosition() const {
    ScrollFrame f;
    if (!FrameOf(*this, f)) return {0, 0};
    const Vec2 range = f.range();
    // Vertical scrolling counts from the top: a view from 0 to 600 over content from -300 to 700
    // has a range of 400 and reads (700 - 600) / 400 = 0.25.
    return {range.x > 0 ? Clamp01((f.viewMin.x - f.contentMin.x) / range.x) : 0,
            range.y > 0 ? Clamp01((f.contentMax.y - f.viewMax.y) / range.y) : 0};
}

void UIScrollView::SetNormalizedPosition(const Vec2& p) {
    ScrollFrame f;
    if (!FrameOf(*this, f)) return;
    const Vec2 range = f.range();
    Vec2 shift{0, 0};
    // The formulas of normalizedPosition solved for the shift, so reading back gives the same
    // fraction. An axis without range stays where it is.
    if (range.x > 0) shift.x = f.viewMin.x - Clamp01(p.x) * range.x - f.contentMin.x;
    if (range.y > 0) shift.y = f.viewMax.y + Clamp01(p.y) * range.y - f.contentMax.y;
    content->transform().Translate({shift, 0});
    // A glide still under way would carry the list off the place just set.
    velocity_ = {0, 0};
}

// ---- Opening addresses ----

GameObject* PressTargetAt(World& world, const Vec2& screenPixel) {
    UISystem* ui = UISystem::Find(world);
    if (!ui) return nullptr;
    const UINode top = ui->Raycast(screenPixel);
    // An interactable control answers with its own object, which can lie above the one hit:
    // pressing a label on a button gives the button.
    if (top.controlInteractable) {
        if (top.button) return &top.button->gameObject();
        if (top.toggle) return &top.toggle->gameObject();
        if (top.slider) return &top.slider->gameObject();
    }
    return top.object;
}

namespace {
// What opens a page instead of the system, for the run.
struct OpenerOfRun {
    std::function<bool(const std::string&)> open;
};
std::function<bool(const std::string&)>& PageOpener() {
    // The slot belongs to the current engine context; while it holds an empty function, OpenURL
    // turns to the system.
    return EngineContext::Current().kept.Get<OpenerOfRun>().open;
}
}  // namespace

void SetPageOpener(std::function<bool(const std::string&)> opener) {
    PageOpener() = std::move(opener);
}

bool OpenURL(const std::string& url) {
    // Only web pages: a store page or a social link must never become a local file or a script.
    if (!IsHttpAddress(url)) {
        Log::Warning("Refused to open address '" + url +
                     "': only http and https addresses are opened");
        return false;
    }
    Log::Info("Opening " + url);
    // An opener that is set decides alone, and its answer is the result.
    if (PageOpener()) return PageOpener()(url);
    // SDL_OpenURL returns 0 on success. Without a window system it is not called at all, and the
    // address counts as opened once it is logged.
    if (WindowSystemRuns() && SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

// ---- The system ----

UISystem& UISystem::Of(World& world) {
    if (UISystem* ui = Find(world)) return *ui;
    auto* ui = new UISystem(world);
    world.kept.Get<UiOfWorld>().ui = ui;
    world.AddSystem(ui);
    return *ui;
}

UISystem* UISystem::Find(const World& world) {
    const UiOfWorld* of = world.kept.Find<UiOfWorld>();
    return of ? of->ui : nullptr;
}

void UISystem::OnWorldDestroyed(World& world) {
    world.RemoveSystem(this);
    world.kept.Get<UiOfWorld>().ui = nullptr;
    // The hit test holds a pointer to this system, so it has to be taken back before the delete.
    if (gHitTester == this) {
        Input::SetUiHitTest(nullptr);
        gHitTester = nullptr;
    }
    delete this;
}

void UISystem::AddCanvas(Canvas& canvas) {
    canvases_.push_back(&canvas);
    if (gHitTester == this) return;
    // The system that most recently gained a canvas answers for the pointer, taking over from
    // another world's system.
    gHitTester = this;
    Input::SetUiHitTest([this](const Vec2& p) { return IsPointerOverUI(p); });
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    // The hit test stays while this system has canvases left, and is left alone when another
    // system has taken it.
    if (!canvases_.empty() || gHitTester != this) return;
    Input::SetUiHitTest(nullptr);
    gHitTester = nullptr;
}

const std::vector<Canvas*>& UISystem::ActiveCanvases() {
    // One buffer is refilled on each call, so the reference returned shows the newest call's
    // result.
    active_.clear();
    for (Canvas* c : canvases_)
        if (c->Exists() && c->isActiveAndEnabled()) active_.push_back(c);
    // Equal orders stay in creation order. There are a few canvases: sorted by insertion,
    // without the buffer std::stable_sort would allocate on every hit test.
    for (size_t i = 1; i < active_.size(); ++i)
        for (size_t j = i; j > 0 && active_[j]->sortingOrder < active_[j - 1]->sortingOrder; --j)
            std::swap(active_[j], active_[j - 1]);
    return active_;
}

const std::vector<UIEntry>& UISystem::Entries() {
    // Every kind a visit reads: an object of the interface shown or hidden changes the
    // liveness of one of them, or of none on it or below it, and then no visit sees a change.
    const Shape now{world_.objectChanges(), Transform::reparented(),
                    world_.LiveChangesOf<CanvasGroup>() + world_.LiveChangesOf<UIButton>() +
                        world_.LiveChangesOf<UIToggle>() + world_.LiveChangesOf<UISlider>() +
                        world_.LiveChangesOf<UIScrollView>() + world_.LiveChangesOf<UIRect>() +
                        world_.LiveChangesOf<UIImage>() + world_.LiveChangesOf<UIText>() +
                        world_.LiveChangesOf<UIAnchor>()};
    const std::vector<Canvas*>& canvases = ActiveCanvases();
    // The canvases are compared as well as the counters: a new sortingOrder changes their
    // sequence, and the entries must follow it.
    if (now == shape_ && canvases == entriesOf_) return entries_;
    shape_ = now;
    entriesOf_ = canvases;
    entries_.clear();
    for (Canvas* canvas : canvases) AddEntries(canvas->gameObject(), -1);
    return entries_;
}

void UISystem::AddEntries(GameObject& o, int above) {
    // Parents go in before their children, with the parent's index in above. A canvas A with
    // children B and D, and C under B, gives A, B, C, D with above -1, 0, 1, 0. An index stays
    // right when the vector grows; a pointer would not.
    entries_.push_back({&o, above, o.GetComponent<CanvasGroup>(), o.GetComponent<UIButton>(),
                        o.GetComponent<UIToggle>(), o.GetComponent<UISlider>(),
                        o.GetComponent<UIScrollView>(), o.GetComponent<UIRect>()});
    const int self = int(entries_.size()) - 1;
    for (Transform* child : o.transform().children())
        if (child->gameObject().activeSelf()) AddEntries(child->gameObject(), self);
}

namespace {
template <class T>
T* SwitchedOn(T* c) {
    // The entries do not record whether a component is enabled, so it is asked at each visit.
    return c && c->enabled() ? c : nullptr;
}
}  // namespace

void UISystem::Take(UINode& node, const UIEntry& e) {
    node.object = e.object;
    // Groups add up on the way down: alpha 0.5 inside alpha 0.5 gives 0.25, and a group that
    // blocks no raycasts or is not interactable cannot be overruled further below. This comes
    // before the controls because takeControl reads node.interactable.
    if (const CanvasGroup* g = SwitchedOn(e.group)) {
        node.alpha *= g->alpha;
        node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
        node.interactable = node.interactable && g->interactable;
    }
    auto takeControl = [&](UIButton* b, UIToggle* t, UISlider* s, bool interactable) {
        // The three are replaced together, so a node has one control at most. An object without
        // its own keeps the one already in the node, which is how a label acts for its button.
        node.button = b, node.toggle = t, node.slider = s;
        node.controlInteractable = node.interactable && interactable;
    };
    if (UIButton* b = SwitchedOn(e.button))
        takeControl(b, nullptr, nullptr, b->interactable);
    else if (UIToggle* t = SwitchedOn(e.toggle))
        takeControl(nullptr, t, nullptr, t->interactable);
    else if (UISlider* s = SwitchedOn(e.slider))
        takeControl(nullptr, nullptr, s, s->interactable);
    if (UIScrollView* scroll = SwitchedOn(e.scroll))
        node.scroll = scroll, node.scrollInteractable = node.interactable;
    // Unlike a control, the rect is replaced even by null: an object without one cannot be hit.
    node.rect = SwitchedOn(e.rect);
}

// What lies under a scroll view is cut to its rect.
void UISystem::ClipUnder(UINode& node, const UIEntry& e) {
    if (!node.rect || !SwitchedOn(e.scroll)) return;
    Vec2 min, max;
    node.rect->Corners(min, max);
    // Nested views leave their overlap: 0 to 100 inside 50 to 200 gives 50 to 100.
    node.clipMin = node.clipped ? glm::max(node.clipMin, min) : min;
    node.clipMax = node.clipped ? glm::min(node.clipMax, max) : max;
    node.clipped = true;
}

UINode UISystem::Raycast(const Vec2& screenPixel) {
    const Vec3 point = Canvas::FromScreen(screenPixel);
    // Stays without an object when nothing is hit, which callers test for.
    UINode top;
    // Later in the walk is drawn later, so the last target containing the point is on top.
    // Most objects are away from the point: their corners are checked before their components.
    Walk([&](const UINode& n) {
        if (!n.blocksRaycasts || (n.clipped && !Inside(point, n.clipMin, n.clipMax))) return;
        if (n.rect && n.rect->Contains(point) && IsRaycastTarget(*n.object)) top = n;
    });
    return top;
}

bool UISystem::IsPointerOverUI(const Vec2& screenPixel) {
    // A press that began on the interface keeps counting as over it, even after the pointer has
    // slid off.
    return pressOnUI_ || Raycast(screenPixel).object != nullptr;
}

void UISystem::EarlyStep(World&) {
    // Not cleared in the step of the release itself, so whoever asks in that step still learns
    // that the press belonged to the interface.
    if (!Input::GetMouseButton() && !Input::GetMouseButtonUp()) pressOnUI_ = false;
    // Comes before the presses, so they are tested against where things stand now.
    FollowScreenAndGlide();
    const Vec2 p = Input::mousePosition();
    // Down, hold and up can fall into one step; in this order a quick tap still goes through its
    // full course.
    if (Input::GetMouseButtonDown()) BeginPress(p);
    if (Input::GetMouseButton()) HoldPress(p);
    if (Input::GetMouseButtonUp()) EndPress(p);
    FollowOtherFingers();
}

void UISystem::FollowOtherFingers() {
    const std::vector<Touch>& touches = Input::touches();
    // Forgets fingers that are no longer reported, including those whose end was not seen here.
    std::erase_if(fingerPresses_, [&touches](const auto& press) {
        return std::none_of(touches.begin(), touches.end(),
                            [&press](const Touch& t) { return t.fingerId == press.first; });
    });
    for (const Touch& t : touches) {
        // The primary finger is left to the mouse handling in EarlyStep; followed here too, it
        // would click twice.
        if (t.fingerId == Input::primaryFingerId()) continue;
        auto press = std::find_if(fingerPresses_.begin(), fingerPresses_.end(),
                                  [&t](const auto& p) { return p.first == t.fingerId; });
        const bool known = press != fingerPresses_.end();
        if (!known && t.phase != TouchPhase::Ended) {
            // Down on a button now, or already down when this interface came up: nothing.
            const UINode hit = Raycast(t.position);
            const bool onButton = t.phase == TouchPhase::Began && hit.controlInteractable;
            // A finger that missed a button is recorded with null, so sliding onto one later does
            // not press it.
            fingerPresses_.push_back({t.fingerId, onButton ? hit.button : nullptr});
        }
        if (t.phase != TouchPhase::Ended) continue;
        // A tap within one step went down and up at once, on what lies under it.
        const UINode hit = Raycast(t.position);
        // The click needs the finger to go up on the button it went down on. These fingers click
        // buttons but do not show them pressed, and they move no slider, toggle or list.
        UIButton* pressed = known ? press->second.get() : hit.button;
        if (known) fingerPresses_.erase(press);
        if (pressed && hit.controlInteractable && hit.button == pressed) Click(*pressed);
    }
}

void UISystem::FollowScreenAndGlide() {
    // Mostly every anchor is in place and every list at rest, and the walk would change
    // nothing.
    bool moves = false;
    world_.ForEachActive<UIAnchor>([&moves](const UIAnchor& a) { moves = moves || !a.InPlace(); });
    world_.ForEachActive<UIScrollView>([&moves](const UIScrollView& s) {
        moves = moves || (!s.dragging_ && s.content && s.velocity_ != Vec2(0, 0));
    });
    if (!moves) return;
    Walk([this](const UINode& n) {
        if (UIAnchor* anchor = LiveComponent<UIAnchor>(*n.object)) anchor->Apply();
        // Nodes below a scroll view carry it as well; the comparison lets it glide once per step,
        // at its own object.
        if (n.scroll && &n.scroll->gameObject() == n.object) Glide(*n.scroll);
    });
}

void UISystem::BeginPress(const Vec2& p) {
    CancelPress();  // one that never saw its release (input was reset)
    press_.start = press_.last = p;
    const UINode hit = Raycast(p);
    // Set for a control that is not interactable too: a disabled button still keeps the press from
    // the game.
    pressOnUI_ = hit.object != nullptr;
    if (hit.controlInteractable) {
        if (hit.button) PressButton(*hit.button);
        press_.toggle = hit.toggle;
        press_.slider = hit.slider;
    }
    // A slider keeps its drag to itself, even inside a list.
    if (hit.scroll && hit.scrollInteractable && !press_.slider) {
        press_.scroll = hit.scroll;
        hit.scroll->velocity_ = {0, 0};  // a finger on a gliding list stops it
    }
}

void UISystem::HoldPress(const Vec2& p) {
    if (UISlider* slider = press_.slider.get(); slider && slider->isActiveAndEnabled())
        SlideTo(*slider, p);
    UIScrollView* scroll = press_.scroll.get();
    if (!scroll || !scroll->isActiveAndEnabled()) return;
    // The distance is in screen pixels, as p is. Until it exceeds the threshold the press still
    // belongs to the button or toggle.
    if (!scroll->dragging_ && glm::distance(p, press_.start) > scroll->dragThreshold) {
        // The finger is moving the list, not pressing what lies on it.
        scroll->dragging_ = true;
        ReleaseButton();
        press_.toggle = nullptr;
    }
    if (scroll->dragging_) Drag(*scroll, p);
}

void UISystem::EndPress(const Vec2& p) {
    // Copied because CancelPress empties press_. It also gives the button its full size back
    // before the raycast, so a release near the edge of a shrunken button still counts.
    Ref<UIButton> button = press_.button;
    Ref<UIToggle> toggle = press_.toggle;
    CancelPress();
    if (!button && !toggle) return;
    const UINode hit = Raycast(p);
    if (!hit.controlInteractable) return;
    if (button && hit.button == button.get())
        Click(*button);
    else if (toggle && hit.toggle == toggle.get())
        Flip(*toggle);
}

void UISystem::CancelPress() {
    ReleaseButton();
    if (UIScrollView* scroll = press_.scroll.get()) {
        // A dragged list keeps its speed for Glide to carry on; one that was merely touched stays
        // still.
        if (!scroll->dragging_) scroll->velocity_ = {0, 0};
        scroll->dragging_ = false;
    }
    press_ = Press{};
}

void UISystem::PressButton(UIButton& button) {
    press_.button = &button;
    button.pressed_ = true;
    // The look at rest is saved before it is changed, for ReleaseButton to put back.
    button.restScale_ = button.transform().localScale();
    button.transform().SetLocalScale(button.restScale_ * button.pressedScale);
    UIImage* graphic = button.targetGraphic ? button.targetGraphic : button.GetComponent<UIImage>();
    // Remembered apart from the button, so the same image is restored even if targetGraphic
    // changes during the press.
    press_.graphic = graphic;
    if (graphic) {
        button.restColor_ = graphic->color;
        button.restSprite_ = graphic->sprite;
        if (button.pressedSprite)
            graphic->sprite = button.pressedSprite;
        else
            graphic->color = Tinted(graphic->color, button.pressedTint);
    }
}

void UISystem::Click(UIButton& button) {
    const double now = world_.time.time;
    // A click that comes too soon is dropped and does not restart the wait. With 0.3 seconds, of
    // clicks at 1.0, 1.2 and 1.35 the second is lost and the third counts.
    if (now - button.lastClick_ < UIButton::timing->doubleTapSeconds) return;
    button.lastClick_ = now;
    button.onClick.Invoke();
}

void UISystem::Flip(UIToggle& toggle) {
    const double now = world_.time.time;
    if (now - toggle.lastFlip_ < UIButton::timing->doubleTapSeconds) return;
    toggle.lastFlip_ = now;
    toggle.SetIsOn(!toggle.isOn());
}

void UISystem::ReleaseButton() {
    UIButton* button = press_.button.get();
    if (!button) return;
    button->pressed_ = false;
    button->transform().SetLocalScale(button->restScale_);
    if (UIImage* graphic = press_.graphic.get()) {
        graphic->color = button->restColor_;
        if (button->pressedSprite) graphic->sprite = button->restSprite_;
    }
    // Cleared so that a second call, as when a drag has already released the button, does nothing.
    press_.button = nullptr;
    press_.graphic = nullptr;
}

void UISystem::SlideTo(UISlider& slider, const Vec2& p) {
    const UIRect* rect = slider.GetComponent<UIRect>();
    if (!rect) return;
    Vec2 min, max;
    rect->Corners(min, max);
    // A rect without width has no position to read and would divide by zero.
    if (max.x <= min.x) return;
    // Past either end the value stays at that end. On a rect from 100 to 300, a pointer at 250
    // gives 0.75, which is 7.5 on a slider from 0 to 10.
    const float n = Clamp01((Canvas::FromScreen(p).x - min.x) / (max.x - min.x));
    slider.SetValue(slider.minValue + n * (slider.maxValue - slider.minValue));
}

void UISystem::Drag(UIScrollView& scroll, const Vec2& p) {
    // On the first drag last is still the point of the press, so the list catches up with the
    // whole distance moved under the threshold.
    Vec2 delta = (p - press_.last) / Canvas::scale();
    press_.last = p;
    if (!scroll.content) return;
    // Screen y points down and canvas y up, hence the minus.
    delta = Vec2(scroll.horizontal ? delta.x : 0, scroll.vertical ? -delta.y : 0);
    Transform& content = scroll.content->transform();
    const Vec3 before = content.position();
    content.Translate({delta, 0});
    KeepInBounds(scroll);
    // Measured after KeepInBounds, so pushing against an edge builds no speed. Blending by half, a
    // finger held still takes a speed of 600 to 300, then 150, then 75.
    const Vec2 moved = Vec2(content.position() - before);
    // The last steps of the finger decide the fling; a finger that stops lets it die down.
    scroll.velocity_ = glm::mix(scroll.velocity_, moved / world_.time.deltaTime, 0.5f);
}

void UISystem::Glide(UIScrollView& scroll) {
    if (scroll.dragging_ || !scroll.content || scroll.velocity_ == Vec2(0, 0)) return;
    const float dt = world_.time.deltaTime;
    // The rate is the part of the speed left after one second, whatever the step: 0.25 leaves half
    // after 0.5 seconds. At 0 the list stops at once, at 1 it does not slow down.
    scroll.velocity_ *= std::pow(std::clamp(scroll.decelerationRate, 0.f, 1.f), dt);
    // The decay alone takes long to reach zero, and until then FollowScreenAndGlide would walk the
    // interface at each step.
    if (glm::length(scroll.velocity_) < kStopSpeed) {
        scroll.velocity_ = {0, 0};
        return;
    }
    scroll.content->transform().Translate({scroll.velocity_ * dt, 0});
    const glm::bvec2 hit = KeepInBounds(scroll);
    // An edge stops its own axis; the list may glide on along the other.
    if (hit.x) scroll.velocity_.x = 0;
    if (hit.y) scroll.velocity_.y = 0;
}
