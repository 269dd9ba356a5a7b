/*
 * Builds the achievements canvas from its layout asset and hands each component pointers to the
 * parts it drives. The panel comes first with one row per achievement, then the badge on the
 * menu's own button, then the toast. The manager is read only for the number of achievements, so
 * the rows carry no text or state when this returns.
 */
#include "app/AchievementsUi.h"

#include <algorithm>
#include <string>

#include "app/UiLayout.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/World.h"
#include "progress/AchievementManager.h"
#include "ui/AchievementBadge.h"
#include "ui/AchievementToast.h"
#include "ui/PanelAchievements.h"

namespace {
constexpr const char* kFile = "achievements";

PanelAchievements::Row WireRow(GameObject& row) {
    PanelAchievements::Row r;
    r.picture = &UiPart<UIImage>(row, "RowPicture");
    r.txtName = &UiPart<UIText>(row, "RowName");
    r.txtHow = &UiPart<UIText>(row, "RowHow");
    r.barFill = &UiPart<UIImage>(row, "RowBarFill");
    r.txtProgress = &UiPart<UIText>(row, "RowProgress");
    r.txtBonus = &UiPart<UIText>(row, "RowBonus");
    r.txtState = &UiPart<UIText>(row, "RowState");
    r.btnClaim = &UiPart(row, "BtnClaim");
    return r;
}

// One row per achievement, stacked from the top of the list's content.
void AddRows(World& world, GameObject& canvas, PanelAchievements& panel, size_t count,
             float spacing) {
    GameObject& content = UiPart(canvas, "AchievementListContent");
    auto* contentRect = content.GetComponent<UIRect>();
    if (!contentRect) return;
    for (size_t i = 0; i < count; ++i) {
        GameObject* row = BuildUiTemplate(world, kFile, "AchievementRow", content.transform());
        // A row that cannot be built ends the loop: the rows already made stay usable, but the
        // content keeps the height it had.
        if (!row) return;
        row->name = "AchievementRow" + std::to_string(i);
        // With a spacing of 120 the rows land at -60, -180, -300; the half step leaves room above
        // the first one.
        row->transform().SetLocalPosition({0, -(float(i) + 0.5f) * spacing, 0});
        panel.rows.push_back(WireRow(*row));
        PanelAchievements* p = &panel;
        // The click passes the row's index in panel.rows, so rows must be pushed in the order they
        // are numbered.
        OnClick(*row, "BtnClaim", [p, i] { p->BtnClaim(i); });
    }
    // The height only grows: ten rows at 120 need 1200, while a short list keeps the layout's own
    // height.
    contentRect->size.y = std::max(contentRect->size.y, float(count) * spacing);
}
}  // namespace

PanelAchievements* BuildAchievementsUi(World& world, GameObject& menuCanvas,
                                       const AchievementManager& achievements) {
    GameObject* canvas = BuildUi(world, kFile);
    // Returning here leaves the menu button without its click handler and badge.
    if (!canvas) return nullptr;
    const auto layout = AssetJson::Load(std::string("ui/") + kFile + ".json");
    auto& panel = UiPart(*canvas, "PanelAchievements").AddComponent<PanelAchievements>();
    AddRows(world, *canvas, panel, achievements.listAchievements.size(),
            layout.value("rowSpacing", 120.f, 1.f, 2000.f));
    OnClick(*canvas, "BtnAchievementsClose", [&panel] { panel.FadeOut(); });
    panel.list = &UiPart<UIScrollView>(*canvas, "AchievementList");
    // The component's own default is passed as the fallback for this and the other timings.
    panel.resortDelaySeconds = layout.value("resortSeconds", panel.resortDelaySeconds);
    panel.coinFlySeconds = layout.value("coinFlySeconds", panel.coinFlySeconds);
    panel.coinCountSeconds = layout.value("coinCountSeconds", panel.coinCountSeconds);
    panel.txtCoins = &UiPart<UIText>(*canvas, "txtAchievementsCoins");
    panel.coinIcon = &UiPart(*canvas, "AchievementsCoinIcon").transform();
    panel.coinFly = &UiPart(*canvas, "ClaimCoinFly");
    // A key counts only if it equals the EnumName of a property up to OwnedSpearExplosion;
    // properties placed after that one need the bound moved.
    for (auto& [property, text] : layout.value("howTo", AssetJson::object()).items())
        for (int v = 0; v <= int(PropertyType::OwnedSpearExplosion); ++v)
            if (EnumName(PropertyType(v)) == property)
                panel.howTo[PropertyType(v)] = text.get<std::string>();

    GameObject& button = UiPart(menuCanvas, "BtnAchievements");
    auto& badge = button.AddComponent<AchievementBadge>();
    badge.badge = &UiPart(button, "AchievementsBadge");
    badge.txtCount = &UiPart<UIText>(button, "txtAchievementsBadge");
    panel.badge = &badge;
    // This handler sits on the menu's canvas but refers to a panel on another, so the panel must
    // outlive presses of the button.
    OnClick(menuCanvas, "BtnAchievements", [&panel] { panel.Init(); });

    auto& toast = canvas->AddComponent<AchievementToast>();
    toast.panel = &UiPart(*canvas, "AchievementToast");
    toast.picture = &UiPart<UIImage>(*toast.panel, "ToastPicture");
    toast.txtName = &UiPart<UIText>(*toast.panel, "txtToastName");
    toast.showSeconds = layout.value("toastSeconds", toast.showSeconds);
    toast.waitSeconds = layout.value("toastWaitSeconds", toast.waitSeconds);
    return &panel;
}
