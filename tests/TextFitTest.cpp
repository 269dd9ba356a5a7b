// Texts stay inside their boxes: words wrap at the box's width and a box still too small
// shrinks the text. Every text of every interface layout is checked at 16:9, 4:3, 21:9 and in a
// tall window, with its numbers grown to three digits and with the longest messages the game
// puts there. The buttons of a panel keep apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/ShopUi.h"
#include "app/UiLayout.h"
#include "platform/Assets.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/TextFit.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "ui/GlowEffect.h"

namespace {

TEST(TextFit, WrapsAtTheBoxWidthAndShrinksWhereItMust) {
    struct Case {
        const char* name;
        std::string text;
        Vec2 box;
        bool wraps, shrinks, fits;
    };
    const Case cases[] = {
        {"a short label", "PLAY", {320, 110}, false, false, true},
        {"a sentence in a card",
         "Press anywhere, pull back away from where you want to throw "
         "and let go: the dotted arc shows the throw.",
         {600, 200},
         true,
         false,
         true},
        {"a label too long for its button", "MORE GAMES AND MORE", {160, 60}, true, true, true},
        {"coloured progress",
         "Kill archer <color=#00ff00ff>12</color>/<color=#ff0000ff>12</color>",
         {560, 50},
         false,
         false,
         true},
        {"a box no text fits", "IMPOSSIBLE", {12, 10}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float size = 36;
        const FittedText fit = TextFit::Fit(c.text, size, c.box, 0.5f);
        EXPECT_EQ(fit.fits, c.fits);
        EXPECT_EQ(fit.text.find('\n') != std::string::npos, c.wraps) << fit.text;
        EXPECT_EQ(fit.fontSize < size, c.shrinks) << fit.fontSize;
        if (!c.fits) continue;
        EXPECT_LE(fit.extent.x, c.box.x - 2 * TextFit::kSidePadding * fit.fontSize);
        EXPECT_LE(fit.extent.y, c.box.y);
        // Only spaces turn into breaks: the words and the markup are all there.
        std::string back = fit.text;
        std::replace(back.begin(), back.end(), '\n', ' ');
        EXPECT_EQ(back, c.text);
    }
}

// Where a part's box lies on the canvas.
struct Box {
    Vec2 min{0, 0}, max{0, 0};
    bool Overlaps(const Box& o, float gap) const {
        return min.x < o.max.x + gap && o.min.x < max.x + gap && min.y < o.max.y + gap &&
               o.min.y < max.y + gap;
    }
    bool Contains(const Box& o, float slack) const {
        return o.min.x >= min.x - slack && o.min.y >= min.y - slack && o.max.x <= max.x + slack &&
               o.max.y <= max.y + slack;
    }
};

Box RectBox(const UIRect& rect) {
    Box b;
    rect.Corners(b.min, b.max);
    return b;
}

// Where the words of a fitted text are drawn inside its box.
Box InkBox(const UIText& text, const FittedText& fit, const Box& box) {
    const float pad = TextFit::kSidePadding * fit.fontSize;
    Box ink;
    const float w = fit.extent.x, h = fit.extent.y;
    switch (text.align) {
        case TextAlign::Left:
            ink.min.x = box.min.x + pad;
            break;
        case TextAlign::Right:
            ink.min.x = box.max.x - pad - w;
            break;
        default:
            ink.min.x = (box.min.x + box.max.x - w) / 2;
    }
    switch (text.valign) {
        case TextVAlign::Top:
            ink.min.y = box.max.y - h;
            break;
        case TextVAlign::Bottom:
            ink.min.y = box.min.y;
            break;
        default:
            ink.min.y = (box.min.y + box.max.y - h) / 2;
    }
    ink.max = ink.min + Vec2(w, h);
    return ink;
}

// The longest texts the game writes into parts that the layouts leave empty or short.
const std::map<std::string, std::vector<std::string>> kRunTimeTexts = {
    {"txtDescription",
     {"Recieve x2 Coin + 9999", "Watching video is not complete", "Could not open the page",
      "Progress could not be saved", "Erase all progress?"}},
    {"txtMission",
     {"Kill archer <color=#00ff00ff>99</color>/<color=#ff0000ff>99</color>\n"
      "Kill Tanker <color=#00ff00ff>99</color>/<color=#ff0000ff>99</color>\n"
      "Kill Magic <color=#00ff00ff>99</color>/<color=#ff0000ff>99</color>"}},
    {"txtReward", {"Spear Exploision", "9999<color=#FFED00FF> GOLD</color>"}},
    {"txtRewards", {"9999<color=#FFED00FF> GOLD</color>"}},
    {"txtScore", {"9999"}},
    {"txtCoin", {"9999"}},
    {"txtActivated", {"ACTIVATED", "READY"}},
    {"txtPrice", {"1500"}},
    {"txtLock", {"BEST 999"}},
    {"RowHow", {"Buy a pack of flame spears", "Kill 10000 casters"}},
    {"RowName", {"Legend of the Spear", "Archmage Slayer"}},
    {"txtAchievementsCoins", {"99999"}},
};

// A score, a level or a count of three digits where the layout shows one; counters that
// stop lower (a duel ends at 10 points, there are 14 achievements) at their highest.
std::string ThreeDigits(const GameObject& part, const std::string& text) {
    static const std::map<std::string, std::string> kHighest = {
        {"txtScorePlayer1", "10"}, {"txtScorePlayer2", "10"}, {"txtAchievementsBadge", "14"}};
    const auto it = kHighest.find(part.name);
    return std::regex_replace(text, std::regex("[0-9]+"),
                              it != kHighest.end() ? it->second : "999");
}

void Collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

bool IsAncestor(const GameObject& a, const GameObject& of) {
    for (const Transform* t = of.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

// The panel (the canvas's child) a part belongs to.
GameObject& PanelOf(GameObject& part) {
    Transform* panel = &part.transform();
    while (panel->parent() && panel->parent()->parent()) panel = panel->parent();
    return panel->gameObject();
}

// The shown parts of the panel a part belongs to.
std::vector<GameObject*> PanelParts(GameObject& part) {
    Transform* panel = &PanelOf(part).transform();
    std::vector<GameObject*> parts;
    std::vector<Transform*> open{panel};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        parts.push_back(&t->gameObject());
        for (Transform* c : t->children())
            if (c->gameObject().activeSelf()) open.push_back(c);
    }
    return parts;
}

struct LayoutCheck {
    std::vector<std::string> problems;

    void Part(GameObject& o, const UIText& text, const std::string& content, const Vec2& canvas) {
        const UIRect* rect = o.GetComponent<UIRect>();
        if (!rect || content.empty()) return;
        const Box box = RectBox(*rect);
        const FittedText fit =
            TextFit::Fit(content, text.fontSize, rect->effectiveSize(), text.minFontScale);
        const std::string where = o.name + " \"" + content + "\"";
        if (!fit.fits) problems.push_back(where + " does not fit its box");
        const Box ink = InkBox(text, fit, box);
        // Inside the card or button it is written on.
        if (Transform* parent = o.transform().parent()) {
            GameObject& p = parent->gameObject();
            const UIRect* pr = p.GetComponent<UIRect>();
            if (pr && p.GetComponent<UIImage>() && !RectBox(*pr).Contains(ink, 1))
                problems.push_back(where + " runs out of " + p.name);
        }
        // Clear of the pictures, buttons and texts of its panel (a card or backdrop holding
        // it is not in its way, nor is a glow behind it).
        for (GameObject* s : PanelParts(o)) {
            const UIRect* sr = s->GetComponent<UIRect>();
            if (!sr || IsAncestor(*s, o) || IsAncestor(o, *s) || s->GetComponent<GlowEffect>())
                continue;
            const Box sb = RectBox(*sr);
            if (sb.Contains(ink, 0.5f)) continue;
            Box other = sb;
            if (auto* st = s->GetComponent<UIText>()) {
                if (st->text.empty()) continue;
                other = InkBox(*st, st->Fitted(), sb);
            } else if (!s->GetComponent<UIImage>()) {
                continue;
            }
            if (ink.Overlaps(other, 2)) problems.push_back(where + " touches " + s->name);
        }
        const Box screen{-canvas / 2.f, canvas / 2.f};
        if (!screen.Contains(ink, 1)) problems.push_back(where + " leaves the screen");
    }
};

TEST(TextFit, EveryTextOfEveryLayoutStaysInItsBoxAtEveryScreenShape) {
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{1280, 720}, Shape{960, 720}, Shape{1680, 720}, Shape{720, 1280}}) {
        EngineContext shape({.screenWidth = s.w, .screenHeight = s.h});
        for (const char* file : {"main_menu", "single_player", "two_player", "achievements"}) {
            SCOPED_TRACE(std::string(file) + " at " + std::to_string(s.w) + "x" +
                         std::to_string(s.h));
            World world;
            GameObject* root = BuildUi(world, file);
            ASSERT_NE(root, nullptr);
            const auto layout = Assets::LoadJson(std::string("ui/") + file + ".json");
            if (layout && layout->contains("templates"))
                for (auto& [name, part] : (*layout)["templates"].items())
                    BuildUiTemplate(world, file, name, root->transform());
            std::vector<GameObject*> parts;
            Collect(*root, parts);
            // Parts are placed as the layout says, anchors included, shown or not.
            for (GameObject* o : parts)
                if (auto* anchor = o->GetComponent<UIAnchor>()) anchor->Apply();
            LayoutCheck check;
            for (GameObject* o : parts) {
                const UIText* text = o->GetComponent<UIText>();
                if (!text) continue;
                check.Part(*o, *text, text->text, Canvas::size());
                check.Part(*o, *text, ThreeDigits(*o, text->text), Canvas::size());
                if (auto it = kRunTimeTexts.find(o->name); it != kRunTimeTexts.end())
                    for (const std::string& sample : it->second)
                        check.Part(*o, *text, sample, Canvas::size());
            }
            for (const std::string& p : check.problems) ADD_FAILURE() << p;
        }
    }
}

// The buttons of a screen at every shape: no two of one panel touch (a finger aimed at one must
// not land on the other, and a row reads as a row), and every one lies on the screen.
TEST(TextFit, NoTwoButtonsOfAPanelTouchAndEveryOneIsOnTheScreen) {
    constexpr float kGap = 6;
    for (auto [w, h] : {std::pair{1280, 720}, {960, 720}, {1680, 720}, {720, 1280}}) {
        EngineContext shape({.screenWidth = w, .screenHeight = h});
        for (const char* file : {"main_menu", "single_player", "two_player", "achievements"}) {
            const std::string at =
                std::string(file) + " at " + std::to_string(w) + "x" + std::to_string(h) + ": ";
            World world;
            GameObject* root = BuildUi(world, file);
            ASSERT_NE(root, nullptr);
            std::vector<GameObject*> parts;
            Collect(*root, parts);
            for (GameObject* o : parts)
                if (auto* anchor = o->GetComponent<UIAnchor>()) anchor->Apply();
            std::vector<std::pair<GameObject*, Box>> buttons;
            for (GameObject* o : parts)
                // A full-screen backdrop that takes a tap anywhere is no button to aim at.
                if (auto* rect = o->GetComponent<UIRect>(); rect && !rect->fillCanvas &&
                                                            o->GetComponent<UIButton>() &&
                                                            o->GetComponent<UIImage>())
                    buttons.push_back({o, RectBox(*o->GetComponent<UIRect>())});
            const Box screen{-Canvas::size() / 2.f, Canvas::size() / 2.f};
            for (size_t i = 0; i < buttons.size(); ++i) {
                auto [a, boxA] = buttons[i];
                if (!screen.Contains(boxA, 0.5f))
                    ADD_FAILURE() << at << a->name << " leaves the screen";
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    auto [b, boxB] = buttons[j];
                    const bool samePanel = &PanelOf(*a) == &PanelOf(*b);
                    if (samePanel && !IsAncestor(*a, *b) && !IsAncestor(*b, *a) &&
                        boxA.Overlaps(boxB, kGap))
                        ADD_FAILURE() << at << a->name << " touches " << b->name;
                }
            }
        }
    }
}

// Where a picture is drawn in its box: the largest box of the sprite's shape, centred, when
// it keeps its aspect.
Box PictureBox(const UIImage& image, const Box& box) {
    const Sprite* sprite = image.sprite;
    if (!image.preserveAspect || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0) return box;
    const Vec2 size = box.max - box.min, centre = (box.min + box.max) * 0.5f;
    const float aspect = sprite->size.x / sprite->size.y;
    const Vec2 fitted =
        size.x / size.y > aspect ? Vec2(size.y * aspect, size.y) : Vec2(size.x, size.x / aspect);
    return {centre - fitted * 0.5f, centre + fitted * 0.5f};
}

// The shop's cards at every shape: every picture, text (with what the cards show at run time)
// and button stays inside its own card, pictures clear of the card's border, a text on a button
// clear of the button's other pictures, and no card reaches into the next.
TEST(TextFit, EveryShopCardKeepsItsPartsInsideItAtEveryScreenShape) {
    constexpr float kBorder = 3;
    for (auto [w, h] : {std::pair{1280, 720}, {960, 720}, {1680, 720}}) {
        EngineContext shape({.screenWidth = w, .screenHeight = h});
        World world;
        GameObject* canvas = BuildUi(world, "single_player");
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(BuildShopUi(*canvas), nullptr);
        std::vector<GameObject*> parts;
        Collect(*canvas, parts);
        for (GameObject* o : parts)
            if (auto* anchor = o->GetComponent<UIAnchor>()) anchor->Apply();
        std::vector<std::string> problems;
        for (const char* row : {"SkinContent", "BowContent", "ArmorContent", "ArrowContent"}) {
            const std::string at =
                std::string(row) + " at " + std::to_string(w) + "x" + std::to_string(h) + ": ";
            std::vector<Box> cards;
            for (Transform* t : UiPart(*canvas, row).transform().children()) {
                GameObject& card = t->gameObject();
                const Box cardBox = RectBox(*card.GetComponent<UIRect>());
                for (const Box& other : cards)
                    if (cardBox.Overlaps(other, 0))
                        problems.push_back(at + card.name + " overlaps a card");
                cards.push_back(cardBox);
                std::vector<GameObject*> inside;
                Collect(card, inside);
                for (GameObject* o : inside) {
                    const UIRect* rect = o->GetComponent<UIRect>();
                    if (!rect || o == &card) continue;
                    const Box box = RectBox(*rect);
                    const std::string where = at + card.name + "/" + o->name;
                    if (const auto* text = o->GetComponent<UIText>()) {
                        std::vector<std::string> samples{text->text, ThreeDigits(*o, text->text)};
                        if (auto it = kRunTimeTexts.find(o->name); it != kRunTimeTexts.end())
                            samples.insert(samples.end(), it->second.begin(), it->second.end());
                        for (const std::string& sample : samples) {
                            if (sample.empty()) continue;
                            const FittedText fit = TextFit::Fit(
                                sample, text->fontSize, rect->effectiveSize(), text->minFontScale);
                            const Box ink = InkBox(*text, fit, box);
                            const std::string what = where + " \"" + sample + "\"";
                            if (!fit.fits) problems.push_back(what + " does not fit its box");
                            if (!cardBox.Contains(ink, 0))
                                problems.push_back(what + " runs out of its card");
                            // On a button, clear of the button's other pictures (a coin).
                            Transform* parent = o->transform().parent();
                            if (!parent || parent == &card.transform()) continue;
                            for (Transform* sibling : parent->children()) {
                                const auto* image = sibling->gameObject().GetComponent<UIImage>();
                                const auto* sr = sibling->gameObject().GetComponent<UIRect>();
                                if (!image || !sr || &sibling->gameObject() == o) continue;
                                if (ink.Overlaps(PictureBox(*image, RectBox(*sr)), 2))
                                    problems.push_back(what + " touches " +
                                                       sibling->gameObject().name);
                            }
                        }
                    } else if (const auto* image = o->GetComponent<UIImage>()) {
                        const Box drawn = PictureBox(*image, box);
                        const bool picture = image->preserveAspect && o->name == "Picture";
                        const Box within{cardBox.min + Vec2(picture ? kBorder : 0),
                                         cardBox.max - Vec2(picture ? kBorder : 0)};
                        if (!within.Contains(drawn, 0.5f))
                            problems.push_back(where + " runs out of its card");
                    }
                }
            }
        }
        for (const std::string& p : problems) ADD_FAILURE() << p;
    }
}

}  // namespace
