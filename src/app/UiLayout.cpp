/*
 * Turns JSON layouts into trees of interface objects and lets scenes find the parts by name.
 * BuildPart is the recursive core: it creates a part, adds the components its entry asks for and
 * builds its children, while "move" entries are collected and carried out by AddMove once the
 * siblings exist. BuildUi, BuildUiTemplate and BuildUiPart start that process for a whole canvas,
 * a named template and a single entry. Each marks its root with a UiLayoutFile, which
 * UiLayoutLacks uses to say where a missing part should have been.
 */
#include "app/UiLayout.h"

#include <map>
#include <string>
#include <vector>

#include "app/PrefabParts.h"
#include "config/Settings.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/EngineContext.h"
#include "platform/Graphics.h"
#include "platform/World.h"
#include "ui/GlowEffect.h"
#include "ui/PanelQuestControl.h"
#include "ui/UIObjectMove.h"

namespace {
using json = AssetJson;

// Where in its file a built tree of parts was laid out, named when the scene finds a part
// missing: "…/ui/main_menu.json: children".
class UiLayoutFile : public Component {
  public:
    std::string where;
};

// Any word other than "left" or "right" counts as centred, so a misspelling raises no error.
TextAlign AlignOf(const std::string& s) {
    return s == "left" ? TextAlign::Left : s == "right" ? TextAlign::Right : TextAlign::Center;
}

TextVAlign VAlignOf(const std::string& s) {
    return s == "top" ? TextVAlign::Top : s == "bottom" ? TextVAlign::Bottom : TextVAlign::Middle;
}

void AddImage(GameObject& o, const json& j) {
    auto& img = o.AddComponent<UIImage>();
    if (j.contains("sprite")) img.sprite = Sprites::Get(j["sprite"].get<std::string>());
    // The component's own value serves as the fallback, so a layout lists only what differs from
    // it.
    img.color = JsonColor(j, "color", img.color);
    img.radius = j.value("radius", img.radius);
    img.borderWidth = j.value("border", img.borderWidth);
    img.borderColor = JsonColor(j, "borderColor", img.borderColor);
    img.raycastTarget = j.value("raycast", false);
    img.preserveAspect = j.value("preserveAspect", false);
}

void AddText(GameObject& o, const json& j) {
    auto& text = o.AddComponent<UIText>();
    text.text = j.value("text", "");
    text.fontSize = j.value("size", text.fontSize);
    text.color = JsonColor(j, "color", text.color);
    text.align = AlignOf(j.value("align", "center"));
    text.valign = VAlignOf(j.value("valign", "middle"));
    text.shadow = j.value("shadow", true);
    text.outline = j.value("outline", 0.f);
}

json ChildrenOf(const json& j) {
    return j.value("children", json::array());
}

// Markers wait until the part's siblings exist, so they come after them.
struct PendingMove {
    GameObject* part;
    json motion;  // the part's "move" entry
};

// Whether a move takes its part anywhere: a fade in place does not.
bool Shifts(const json& motion) {
    // A missing "from" counts as (0, 0), which means the part stays in place.
    return JsonVec2(motion.value("from", json()), {0, 0}) != Vec2(0, 0);
}

// A part that waits wholly above or below the 720-high canvas, to slide in from past its top
// or bottom, waits past that edge on a taller screen too (a phone held upright), not in sight
// in the bands above and below the field: its hidden marker holds to the edge. Only a marker
// under parts that stay where they are can hold to the screen.
void HoldPastEdge(GameObject& hidden, const UIRect& rect, Vec2 from, const Transform& parent) {
    // Applies only to a straight vertical move under a parent at the origin; elsewhere the numbers
    // below would not be canvas coordinates.
    if (from.x != 0 || from.y == 0 || Vec2(parent.position()) != Vec2(0, 0)) return;
    const Vec2 at = hidden.transform().position();
    // For a 100-high part with pivot 0.5 hidden at y = 420, the bottom is 420 - 50 = 370. That is
    // past the edge at 360, so it is anchored to the top with offset 60. Hidden at y = 400 the
    // bottom would be 350, still partly inside, and the marker would stay as it is.
    const float bottom = at.y - rect.pivot.y * rect.size.y, top = bottom + rect.size.y;
    const float edge = Canvas::kReferenceHeight * 0.5f;
    const bool above = from.y > 0 && bottom >= edge, below = from.y < 0 && top <= -edge;
    if (!above && !below) return;
    auto& anchor = hidden.AddComponent<UIAnchor>();
    anchor.anchor = {0.5f, above ? 1.f : 0.f};
    anchor.offset = {at.x, above ? at.y - edge : at.y + edge};
    anchor.Apply();
}

// Gives a part its slide or fade. The part's present place becomes the shown position, and "from"
// is added to it for the hidden one: shown at (0, 100) with from (0, 400) hides at (0, 500).
void AddMove(GameObject& o, const json& j, Transform* parent, bool parentStill) {
    auto& move = o.AddComponent<UIObjectMove>();
    const Vec3 shown = o.transform().localPosition();
    const Vec2 from = JsonVec2(j.value("from", json()), {0, 0});
    World& world = o.world();
    // The markers are siblings of the part, not children, so they stay put while it moves. Scenes
    // may look them up by these names, as the duel does with txtReward.shown.
    GameObject& des = world.CreateObject(o.name + ".shown", parent);
    des.transform().SetLocalPosition(shown);
    GameObject& src = world.CreateObject(o.name + ".hidden", parent);
    src.transform().SetLocalPosition(shown + Vec3(from, 0));
    if (const UIRect* rect = o.GetComponent<UIRect>(); rect && parentStill)
        HoldPastEdge(src, *rect, from, *parent);
    move.posDes = &des;
    move.posSource = &src;
    move.timeFadeIn = j.value("in", move.timeFadeIn);
    move.timeFadeOut = j.value("out", move.timeFadeOut);
    move.useAlpha = j.value("alpha", false);
    // A part with a group fades as a whole through it; otherwise its own picture and text fade.
    move.canvasGroup = o.GetComponent<CanvasGroup>();
    if (!move.canvasGroup) {
        move.img = o.GetComponent<UIImage>();
        move.txtComponent = o.GetComponent<UIText>();
    }
    // The hidden and shown looks keep the part's own colour unless the layout says otherwise.
    Color own = move.img ? move.img->color : move.txtComponent ? move.txtComponent->color : Color{};
    // By default the hidden look is the same colour with alpha 0, so a fade changes only opacity.
    // With a canvas group neither img nor txtComponent is filled in here, and the colours start
    // from a plain Color{}.
    Color hidden = own;
    hidden.a = 0;
    move.colorSource = JsonColor(j, "hidden", hidden);
    move.colorDes = JsonColor(j, "shown", own);
}

// Builds one entry and everything below it. The part's own move is not carried out here but added
// to moves for the caller; parentStill tells whether all parts above stay where they are.
GameObject& BuildPart(World& world, const json& j, Transform* parent,
                      std::vector<PendingMove>& moves, bool parentStill) {
    GameObject& o = world.CreateObject(j.value("name", "Part"), parent);
    const Vec2 pos = JsonVec2(j.value("pos", json()), {0, 0});
    o.transform().SetLocalPosition({pos.x, pos.y, 0});
    const Vec2 scale = JsonVec2(j.value("scale", json()), {1, 1});
    o.transform().SetLocalScale({scale.x, scale.y, 1});
    auto& rect = o.AddComponent<UIRect>();
    rect.size = JsonVec2(j.value("size", json()), rect.size);
    rect.pivot = JsonVec2(j.value("pivot", json()), rect.pivot);
    rect.fillCanvas = j.value("fill", false);
    rect.margin = j.value("margin", 0.f);
    if (j.contains("anchor")) {
        auto& anchor = o.AddComponent<UIAnchor>();
        anchor.anchor = JsonVec2(j["anchor"], anchor.anchor);
        // For an anchored part "pos" also serves as the distance from the anchor point.
        anchor.offset = pos;
    }
    if (j.contains("group")) o.AddComponent<CanvasGroup>().alpha = j["group"].value("alpha", 1.f);
    if (j.contains("image")) AddImage(o, j["image"]);
    if (j.contains("text")) AddText(o, j["text"]);
    if (j.value("button", false)) o.AddComponent<UIButton>();
    if (j.contains("glow")) {
        const json& g = j["glow"];
        auto& glow = o.AddComponent<GlowEffect>();
        glow.m_rotation = g.value("rotation", false);
        glow.m_scale = g.value("scale", false);
        glow.m_colorAlpha = g.value("alpha", false);
        glow.m_speedFactor = g.value("speed", 1.f);
    }
    std::vector<PendingMove> childMoves;
    // Turns false at the first part that shifts and stays false for everything beneath it. A move
    // that only fades leaves it true.
    const bool still = parentStill && !(j.contains("move") && Shifts(j["move"]));
    for (const json& child : ChildrenOf(j))
        BuildPart(world, child, &o.transform(), childMoves, still);
    // Runs after the loop, so the markers come behind all the children in order, and each child's
    // components are there for AddMove to find.
    for (PendingMove& m : childMoves) AddMove(*m.part, m.motion, &o.transform(), still);
    if (j.contains("toggle")) {
        auto& toggle = o.AddComponent<UIToggle>();
        // Has to follow the children, because the graphic is one of the parts below. The scroll
        // content further down depends on the same order.
        toggle.graphic = o.FindChild(j["toggle"].value("graphic", ""));
    }
    if (j.contains("scroll")) {
        const json& sj = j["scroll"];
        auto& scroll = o.AddComponent<UIScrollView>();
        scroll.content = o.FindChild(sj.value("content", ""));
        scroll.vertical = sj.value("vertical", false);
        // Horizontal scrolling is the default only when vertical is off: an empty entry scrolls
        // sideways, "vertical": true alone scrolls only up and down, and both directions need both
        // values set.
        scroll.horizontal = sj.value("horizontal", !scroll.vertical);
    }
    if (j.contains("move")) moves.push_back({&o, j["move"]});
    if (!j.value("active", true)) o.SetActive(false);
    return o;
}
}  // namespace

// Builds a whole canvas from a file in ui/. Top-level parts count as having a still parent, so
// their hidden markers may hold to the screen edge.
GameObject* BuildUi(World& world, std::string_view file) {
    const std::string path = "ui/" + std::string(file) + ".json";
    const json layout = AssetJson::Load(path);
    GameObject& root = world.CreateObject(layout.value("name", "Canvas"));
    root.AddComponent<Canvas>().sortingOrder = layout.value("sortingOrder", 0);
    root.AddComponent<UiLayoutFile>().where = Assets::Path(path) + ": children";
    std::vector<PendingMove> moves;
    for (const json& part : ChildrenOf(layout))
        BuildPart(world, part, &root.transform(), moves, true);
    for (PendingMove& m : moves) AddMove(*m.part, m.motion, &root.transform(), true);
    return &root;
}

// Builds one named entry of a file's "templates" under the given parent, which makes it fit for
// repeated rows or cards.
GameObject* BuildUiTemplate(World& world, std::string_view file, std::string_view name,
                            Transform& parent) {
    const std::string path = "ui/" + std::string(file) + ".json";
    struct Templates {
        std::map<std::string, json, std::less<>> loaded;
    };
    auto& loaded = EngineContext::Current().kept.Get<Templates>().loaded;
    auto it = loaded.find(path);
    // The parsed file is kept in the engine context under its path, so further copies are built
    // without loading it again.
    if (it == loaded.end()) it = loaded.emplace(path, AssetJson::Load(path)).first;
    std::vector<PendingMove> moves;
    const AssetJson entry = it->second["templates"][name];
    // Passing false for parentStill means that hidden markers inside a template are never tied to
    // the screen edge.
    GameObject& part = BuildPart(world, entry, &parent, moves, false);
    part.AddComponent<UiLayoutFile>().where = entry.where();
    for (PendingMove& m : moves) AddMove(*m.part, m.motion, &parent, false);
    return &part;
}

GameObject& BuildUiPart(GameObject& parent, const AssetJson& part) {
    std::vector<PendingMove> moves;
    GameObject& o = BuildPart(parent.world(), part, &parent.transform(), moves, false);
    o.AddComponent<UiLayoutFile>().where = part.where();
    for (PendingMove& m : moves) AddMove(*m.part, m.motion, &parent.transform(), false);
    return o;
}

// Adds the message box component and makes it the target of MessageBoxPort. A scene with its own
// canvas calls this once the PanelQuest parts have been built.
PanelQuestControl& WireMessageBox(GameObject& canvas) {
    auto& quest = UiPart(canvas, "PanelQuest").AddComponent<PanelQuestControl>();
    MessageBoxPort::Plug(&quest);  // the scene's message box, for whoever has news
    quest.txtDescription = &UiPart<UIText>(canvas, "txtDescription");
    quest.btnOk = &UiPart(canvas, "BtnQuestOk");
    quest.btnCancel = &UiPart(canvas, "BtnQuestCancel");
    quest.guardSeconds =
        float(Settings::GetNumber("messageBoxGuardSeconds", quest.guardSeconds, 0, 5));
    OnClick(canvas, "BtnQuestOk", [&quest] { quest.BtnClick(); });
    // Cancel and close do the same thing; only the OK button runs BtnClick.
    OnClick(canvas, "BtnQuestCancel", [&quest] { quest.DeActive(); });
    OnClick(canvas, "BtnQuestClose", [&quest] { quest.DeActive(); });
    return quest;
}

// Returns a reference because there is no empty result: UiLayoutLacks always throws, so nothing
// needs to follow that call.
GameObject& UiPart(GameObject& root, std::string_view name) {
    if (GameObject* part = root.FindChild(name)) return *part;
    UiLayoutLacks(root, "no part is named \"" + std::string(name) + "\", which the screen needs");
}

void UiLayoutLacks(const GameObject& root, const std::string& what) {
    // Walks upwards from the root and stops at the nearest mark, so a part built from a template
    // reports the template's entry and not the canvas that contains it. Without any mark the
    // message says the interface was built in code.
    for (const Transform* t = &root.transform(); t; t = t->parent())
        if (const auto* layout = t->gameObject().GetComponent<UiLayoutFile>())
            throw AssetError(layout->where + ": " + what);
    throw AssetError("An interface built in code: " + what);
}
