// A panel shown a second time looks as it did the first time: every part back at its shown
// place, as opaque as before, so the player can read and tap it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "ui/PanelQuestControl.h"
#include "ui/RateUsManager.h"

namespace {

// Opens a panel, lets it settle, and takes a snapshot of its whole object tree; then it closes the
// panel, opens it again and compares a second snapshot with the first. Collect walks the tree into
// a flat list of these records, Look starts that walk at a named panel, and Describe words a
// record for the failure message. The two lists are matched by index, so the comparison relies on
// the tree keeping its order between the two showings. A table of cases supplies the scene and the
// ways to open and close.
struct PartLook {
    std::string name;
    bool active;
    Vec3 position;
    float alpha;  // of its image, text or group, whichever it has (1 when none)
};

// Adds the parent before its children, depth first. Switched-off objects are visited too, so a
// part that stays hidden the second time is still compared.
void Collect(GameObject& o, std::vector<PartLook>& out) {
    // Factors multiply: an image at 0.5 on an object whose group is at 0.5 gives 0.25. A group on
    // a parent is not counted into its children's values.
    float alpha = 1;
    if (auto* img = o.GetComponent<UIImage>()) alpha *= img->color.a;
    if (auto* txt = o.GetComponent<UIText>()) alpha *= txt->color.a;
    if (auto* group = o.GetComponent<CanvasGroup>()) alpha *= group->alpha;
    out.push_back({o.name, o.activeSelf(), o.transform().position(), alpha});
    for (Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

std::string Describe(const PartLook& p) {
    std::ostringstream s;
    s << p.name << (p.active ? " shown" : " hidden") << " at (" << p.position.x << ", "
      << p.position.y << ") alpha " << p.alpha;
    return s.str();
}

struct PanelShowAgain : SceneFixture {
    std::vector<PartLook> Look(const char* panel) {
        std::vector<PartLook> parts;
        GameObject* root = world->FindObject(panel);
        // A panel that isn't found gives an empty list.
        if (root) Collect(*root, parts);
        return parts;
    }
};

TEST_F(PanelShowAgain, EveryPanelShownAgainLooksAsTheFirstTime) {
    struct Case {
        const char* panel;
        bool inRun;  // shown during a run rather than on the level menu
        // Both take the fixture as a parameter, so the lambdas in the table need no captures.
        std::function<void(PanelShowAgain&)> show, hide;
        // Used by the cases that name no scene of their own.
        const char* scene = "SinglePlayer";
    };
    const Case cases[] = {
        {"RateUs", false, [](PanelShowAgain& t) { t.ui().rateUs->PromptPopup(); },
         [](PanelShowAgain& t) { t.TapAndSettle("BtnRateLater"); }},
        {"PanelSetting", false, [](PanelShowAgain& t) { t.TapAndSettle("BtnSettings"); },
         [](PanelShowAgain& t) { t.TapAndSettle("BtnSettingBack"); }},
        {"PanelQuest", false,
         [](PanelShowAgain& t) { t.ui().panelQuest->Init("Could not reach the shop", {}); },
         [](PanelShowAgain& t) { t.TapAndSettle("BtnQuestOk"); }},
        {"PanelAchievements", false, [](PanelShowAgain& t) { t.TapAndSettle("BtnAchievements"); },
         [](PanelShowAgain& t) { t.TapAndSettle("BtnAchievementsClose"); }},
        {"PanelShop", false, [](PanelShowAgain& t) { t.TapAndSettle("BtnShop"); },
         [](PanelShowAgain& t) { t.TapAndSettle("BtnShopBack"); }},
        {"PanelDuelChoice", false, [](PanelShowAgain& t) { t.TapAndSettle("BtnTwoPlayer"); },
         [](PanelShowAgain& t) { t.TapAndSettle("BtnDuelChoiceClose"); }, "MainMenu"},
        {"PanelPauseTwoPlayer", false, [](PanelShowAgain& t) { t.TapAndSettle("BtnDuelPause"); },
         [](PanelShowAgain& t) { t.TapAndSettle("BtnDuelResume"); }, "TwoPlayer"},
        {"PanelPause", true, [](PanelShowAgain& t) { t.TapAndSettle("BtnPause"); },
         [](PanelShowAgain& t) { t.TapAndSettle("BtnResume"); }},
        {"PanelGetShield", true, [](PanelShowAgain& t) { t.ui().SetActivePanelGetShield(); },
         [](PanelShowAgain& t) { t.TapAndSettle("BtnShieldNo"); }},
        {"RivivePanel", true,
         [](PanelShowAgain& t) {
             if (t.IsShown("BtnResultPlay")) {  // the second time: a new run
                 t.TapAndSettle("BtnResultPlay");
                 t.TapAndSettle("BtnPlay");
             }
             t.gm().ShowPanelRevive();
         },
         [](PanelShowAgain& t) { t.TapAndSettle("BtnReviveNo"); }},
        {"PanelResult", true,
         [](PanelShowAgain& t) {
             // On the first showing a run is already under way, because inRun had BtnPlay tapped.
             // On the second, if that button is back, a new run has to start before it can end.
             if (t.IsShown("BtnPlay")) t.TapAndSettle("BtnPlay");
             t.gm().GameOver();
         },
         [](PanelShowAgain& t) { t.TapAndSettle("BtnResultPlay"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Loads the scene afresh for each case, so the first showing isn't affected by the panels
        // opened before it.
        Load(c.scene);
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        if (c.inRun) TapAndSettle("BtnPlay");
        c.show(*this);
        // Waits for the motion to finish; a snapshot in mid-fade would depend on timing rather
        // than on where the parts end up.
        Seconds(2);
        // A failed ASSERT leaves the whole test function, so the remaining cases are not run.
        ASSERT_TRUE(IsShown(c.panel));
        const std::vector<PartLook> first = Look(c.panel);
        c.hide(*this);
        Seconds(2);
        c.show(*this);
        Seconds(2);
        const std::vector<PartLook> again = Look(c.panel);
        // The loop below uses one index for both lists, so they must be equally long.
        ASSERT_EQ(first.size(), again.size());
        for (size_t i = 0; i < first.size(); ++i) {
            const PartLook &a = first[i], &b = again[i];
            // Leaves room for small differences at the end of a fade: an alpha of 0.99 against 1
            // passes, 0.97 does not.
            const bool same = a.active == b.active && std::abs(a.alpha - b.alpha) < 0.02f &&
                              glm::length(a.position - b.position) < 0.5f;
            EXPECT_TRUE(same) << "first " << Describe(a) << ", again " << Describe(b);
        }
    }
}

}  // namespace
