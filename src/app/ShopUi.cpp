/*
 * Builds the shop's interface from its layout file and the catalogue, and ties it to the running
 * single-player session. BuildShopUi makes the panel first, because the tabs, texts and buttons
 * are then looked up by name inside it. Each catalogue entry becomes a card: a copy of a template,
 * adjusted for its tab, built, given a component and wired to its buttons. The shop reaches the
 * game through SessionShop, which looks the managers up on each call and does without those that
 * are absent.
 */
#include "app/ShopUi.h"

#include <string>

#include "app/PrefabParts.h"
#include "app/UiLayout.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/Graphics.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "progress/Profile.h"
#include "services/AnalyticsEvents.h"
#include "session/AchievementFeed.h"
#include "session/GameManager.h"
#include "shop/ShopCatalogue.h"
#include "shop/ShopControl.h"
#include "shop/ShopItems.h"
#include "shop/ShopPanels.h"
#include "shop/ShopSession.h"
#include "ui/PanelQuestControl.h"
#include "ui/SingleMainMenu.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"
#include "world/TimeToLive.h"

namespace {
using nlohmann::json;

// The shop's items are its templates with their names, sizes and places filled in; the
// interface builder reads them through the checked reader like any layout, naming the
// section of ui/shop.json they came from.
AssetJson Checked(const json& part, const std::string& section = "") {
    // The part is written out as text and parsed again, which gives the checked reader its own
    // copy along with the file and section to name.
    return AssetJson::Parse(part.dump(), Assets::Path("ui/shop.json"), section);
}

// The single-player session behind the shop's port.
class SessionShop : public Component, public ShopSession {
  public:
    int Coin() const override {
        GameManager* gm = GameManager::Instance();
        return gm ? gm->coin : 0;
    }
    // The stored best: a run that just set a new one counts before the scene reloads.
    int BestScore() const override {
        Profile* profile = Profile::Instance();
        return profile ? profile->GetBestScore() : 0;
    }
    void AddCoin(int amount) override {
        if (GameManager* gm = GameManager::Instance()) gm->AddCoin(amount);
    }
    // Opening pauses the game state and closing sets it to idle, whatever it was before, so the
    // shop is meant to be opened from outside a run.
    void ShopOpened() override {
        if (GameManager* gm = GameManager::Instance()) gm->gameState = GAME_STATE::PAUSE;
    }
    void ShopClosed() override {
        if (GameManager* gm = GameManager::Instance()) gm->gameState = GAME_STATE::IDLE;
        // The main menu is set up again after the state is back to idle, so Init already sees the
        // new state.
        if (UIManager* ui = UIManager::Instance(); ui && ui->panelMainMenu)
            ui->panelMainMenu->Init();
    }
    void ApplySkin() override {
        if (Lancor* thrower = Thrower()) thrower->SetSkin();
    }
    void ReInitThrower() override {
        if (Lancor* thrower = Thrower()) thrower->Init();
    }
    void Message(const std::string& text, std::function<void()> confirm) override {
        // The confirm action is handed on to the quest panel; without that panel neither the text
        // nor the action goes anywhere.
        if (UIManager* ui = UIManager::Instance(); ui && ui->panelQuest)
            ui->panelQuest->Init(text, std::move(confirm));
    }
    // The leading :: picks the free function; without it the method would call itself without end.
    void PlaySound(SoundType type) override { ::PlaySound(type); }
    void ReportBuy(const std::string& event, const std::string& item) override {
        if (AnalyticsEvents* analytics = AnalyticsEvents::Instance())
            analytics->OnBuyEvent(event, item);
    }

  private:
    // Null when there is no session or the session has no thrower, so callers check before use.
    static Lancor* Thrower() {
        GameManager* gm = GameManager::Instance();
        return gm ? gm->thrower() : nullptr;
    }
};

// The file name part of a spear kind's pictures ("fire" for Fire and Fire_Bow).
std::string KindFile(int kind) {
    static const char* kFiles[] = {"default", "freeze", "fire", "explosion", "poison"};
    // A kind outside 0 to 4 falls back to the default picture: 2 gives "fire", 7 gives "default".
    return kind >= 0 && kind < 5 ? kFiles[kind] : "default";
}

std::string SkinFile(int skin) {
    // Skins count from 0 and their folders from 1, so skin 0 is "char1".
    return "char" + std::to_string(skin + 1);
}

std::array<const Sprite*, 6> SlotLooks() {
    // The place in the array carries the meaning: lock, ready and active at 0 to 2, then their
    // pressed looks in the same order, 3 further on. Keep the order when changing a picture.
    return {
        Sprites::Get("ui/shop_slot_lock"),          Sprites::Get("ui/shop_slot_ready"),
        Sprites::Get("ui/shop_slot_active"),        Sprites::Get("ui/shop_slot_lock_pressed"),
        Sprites::Get("ui/shop_slot_ready_pressed"), Sprites::Get("ui/shop_slot_active_pressed")};
}

// An object member of the layout, or an empty one.
json ObjectAt(const json& layout, const char* key) {
    // Returns a copy, so calls can be nested and the result changed without touching the layout. A
    // missing key and a value that is not an object both give the empty object.
    auto it = layout.find(key);
    return it != layout.end() && it->is_object() ? *it : json::object();
}

// What the cards of one tab have in common. The content object belongs to the built panel, so a
// tab can be read only after the panel exists.
struct TabLayout {
    GameObject* content = nullptr;
    float width = 170, spacing = 180;
    json parts;  // by part name: what this tab's cards change of the template's part
};

TabLayout ReadTab(GameObject& shop, const json& layout, const char* tab) {
    const AssetJson t = Section(Section(Checked(layout), "tabs"), tab);
    // Sizes go through the checked reader, but the part changes stay plain json because
    // merge_patch works on that. By default a card is 170 wide with 180 from one to the next,
    // which leaves a gap of 10.
    return {&UiPart(shop, t.value("content", "")), t.value("width", 170.f),
            t.value("spacing", 180.f), ObjectAt(ObjectAt(ObjectAt(layout, "tabs"), tab), "parts")};
}

// A narrower card moves and shrinks some of its parts: each part named in the tab's list
// takes the values given there.
void ApplyTabParts(json& part, const json& changes) {
    if (!part.is_object()) return;
    // The patch replaces just the keys it names: a change of "size" leaves "pos" alone, an array
    // is replaced whole, and a null removes its key.
    if (auto name = part.find("name"); name != part.end() && name->is_string())
        if (auto change = changes.find(name->get<std::string>()); change != changes.end())
            part.merge_patch(*change);
    // Children are visited after the patch, so a list of children that the patch brought in is
    // adjusted too.
    if (auto kids = part.find("children"); kids != part.end() && kids->is_array())
        for (json& child : *kids) ApplyTabParts(child, changes);
}

// One item from its template, named for the item, placed in its tab's row.
GameObject& MakeItem(const json& templ, const char* section, const TabLayout& tab, int index,
                     const std::string& name) {
    // Works on a copy, since the same template serves the tab's next card.
    json part = templ;
    part["name"] = name;
    // The tab sets the width, but the height stays the template's, 300 if it gives no size.
    const float height = JsonVec2(Checked(templ, section).value("size", AssetJson()), {170, 300}).y;
    part["size"] = {tab.width, height};
    if (part.contains("children") && part["children"].is_array())
        for (json& child : part["children"]) {
            // The frame and background must cover the whole card, so they take its size. This
            // comes before the tab's own changes, which can therefore still override it.
            const bool frame = child.is_object() && child.contains("name") &&
                               (child["name"] == "Frame" || child["name"] == "Bg");
            if (frame) child["size"] = {tab.width, height};
            ApplyTabParts(child, tab.parts);
        }
    // The half step puts each card in the middle of its slot: with a spacing of 180 the first
    // three are at 90, 270 and 450.
    part["pos"] = {tab.spacing * (float(index) + 0.5f), 0};
    GameObject& o = BuildUiPart(*tab.content, Checked(part, section));
    // The clickable parts get names of their own, such as the item's name followed by "Buy", so
    // that a button can be told from those of other cards. From here on the lookup has to use the
    // new names.
    UiPart(o, "Frame").name = name + "Buy";
    UiPart(o, "BtnInfo").name = name + "Info";
    return o;
}

void Wire(ShopElement& e, GameObject& o, ShopControl& shop, const ShopItemData& data) {
    // Expects a card from MakeItem, whose frame and info button already carry the item's name. The
    // click handlers hold a reference to the element, so it has to live as long as its buttons.
    e.shop = &shop;
    e.arrSpriteBG = SlotLooks();
    e.imgBG = &UiPart<UIImage>(o, "Bg");
    e.itemButton = &UiPart<UIButton>(o, o.name + "Buy");
    e.imgButton = &UiPart<UIImage>(o, "BtnBuy");
    e.coin = &UiPart(o, "Coin");
    e.txtPrice = &UiPart<UIText>(o, "txtPrice");
    e.txtBtnName = &UiPart<UIText>(o, "txtBtnName");
    e.txtActivated = &UiPart<UIText>(o, "txtActivated");
    e.canvasGroup = o.GetComponent<CanvasGroup>();
    e.price = data.price;
    e.txtDesc = data.desc;
    e.itemName = data.name;
    UiPart<UIText>(o, "Caption").text = data.name;
    OnClick(o, o.name + "Buy", [&e] { e.Buy(); });
    OnClick(o, o.name + "Info", [&e] { e.SetDescription(); });
}

template <class Element, class Tab, class Family>
void FillTab(Tab& tab, std::vector<Element*>& list, const json& layout, GameObject& shopObject,
             ShopControl& shop, const char* tabName, const char* prefix,
             const std::vector<ShopItemData>& items, Family family) {
    // Makes one card per catalogue entry, in catalogue order. The family callback fills in the
    // fields that only this kind of element has, and Wire does what the kinds share.
    const TabLayout row = ReadTab(shopObject, layout, tabName);
    const json templ = ObjectAt(layout, "item");
    int i = 0;
    for (const ShopItemData& data : items) {
        GameObject& o = MakeItem(templ, "item", row, i++, std::string(prefix) + data.type);
        auto& e = o.AddComponent<Element>();
        family(e, data);
        Wire(e, o, shop, data);
        list.push_back(&e);
    }
    tab.shop = &shop;
    // The word template is needed because the tab's type is a template parameter; without it the
    // compiler would read the < as a comparison.
    tab.canvasGroup = tab.gameObject().template GetComponent<CanvasGroup>();
}
}  // namespace

ShopControl* BuildShopUi(GameObject& canvas) {
    const std::optional<json> layout = Assets::LoadJson("ui/shop.json");
    // Checked before anything is added to the canvas, so a layout that fails leaves no half-built
    // shop behind.
    if (!layout || !layout->is_object() || !ObjectAt(*layout, "panel").contains("name")) {
        Log::Error("Cannot build the shop from ui/shop.json");
        return nullptr;
    }
    GameObject& o = BuildUiPart(canvas, Checked(ObjectAt(*layout, "panel"), "panel"));
    auto& shop = o.AddComponent<ShopControl>();
    // The session is a component on the shop's own object, so it is there as long as the shop is.
    shop.session = &o.AddComponent<SessionShop>();
    // Every buy: the special spears held now count, and an achievement reached unlocks.
    shop.onItemBought.AddListener(
        [](const std::string&, const std::string&) { AchievementFeed::OnItemBought(); });
    shop.txtGold = &UiPart<UIText>(o, "txtGold");
    shop.txtDescription = &UiPart<UIText>(o, "txtShopDescription");
    // The description box gets a timer with the catalogue's duration, and the shop keeps a pointer
    // to it.
    auto& life = UiPart(o, "ShopDescription").AddComponent<TimeToLive>();
    life.time = ShopCatalogue::Get().descriptionSeconds;
    shop.descriptionLife = &life;

    const ShopCatalogue& catalogue = ShopCatalogue::Get();
    auto& skins = UiPart(o, "PanelSkin").AddComponent<PanelSkin>();
    skins.scrollRect = &UiPart<UIScrollView>(o, "SkinScroll");
    FillTab(skins, skins.arrSkinElement, *layout, o, shop, "PanelSkin", "Skin_", catalogue.skins,
            [](SkinElement& e, const ShopItemData& d) {
                e.type = SkinType(d.value);
                e.helmetType = d.helmetType;
            });
    auto& bows = UiPart(o, "PanelBow").AddComponent<PanelBow>();
    FillTab(bows, bows.arrBowElement, *layout, o, shop, "PanelBow", "Bow_", catalogue.bows,
            [](BowElement& e, const ShopItemData& d) {
                e.type = BowType(d.value);
                e.scoreUnlock = d.scoreUnlock;
                // Bows can also be held back by a score, so their elements need the lock parts as
                // well as the usual ones.
                e.imgLock = &UiPart(e.gameObject(), "Lock");
                e.txtLock = &UiPart<UIText>(e.gameObject(), "txtLock");
                e.picture = &UiPart<UIImage>(e.gameObject(), "Picture");
            });
    auto& armors = UiPart(o, "PanelArmor").AddComponent<PanelArmor>();
    FillTab(armors, armors.arrArmorElement, *layout, o, shop, "PanelArmor", "Armor_",
            catalogue.helmets,
            [](ArmorElement& e, const ShopItemData& d) { e.type = ItemType(d.value); });
    // The pictures are chosen from each element's type, so these loops have to follow the FillTab
    // calls that set it.
    for (SkinElement* e : skins.arrSkinElement)
        UiPart<UIImage>(e->gameObject(), "Picture").sprite = Sprites::Make(
            "characters/" + SkinFile(int(e->type)) + "/portrait", {1, 1.6f}, {0.5f, 0.5f});
    for (BowElement* e : bows.arrBowElement)
        UiPart<UIImage>(e->gameObject(), "Picture").sprite =
            Sprites::Get("items/bow_" + KindFile(int(e->type)));
    // Helmet pictures count from 0 but the types used here from 1, so type 1 shows "helmet0".
    for (ArmorElement* e : armors.arrArmorElement)
        UiPart<UIImage>(e->gameObject(), "Picture").sprite =
            Sprites::Get("items/helmet" + std::to_string(int(e->type) - 1));

    auto& packs = UiPart(o, "PanelArrow").AddComponent<PanelArrow>();
    packs.shop = &shop;
    packs.canvasGroup = packs.gameObject().GetComponent<CanvasGroup>();
    const TabLayout row = ReadTab(o, *layout, "PanelArrow");
    int i = 0;
    // Packs have their own template and element class, with a use button and an in-play text, so
    // they are wired here and not through FillTab.
    for (const ShopItemData& data : catalogue.spearPacks) {
        GameObject& p = MakeItem(ObjectAt(*layout, "pack"), "pack", row, i++, "Pack_" + data.type);
        auto& e = p.AddComponent<ShopArrowElement>();
        e.shop = &shop;
        e.type = TYPE_ARROW(data.value);
        e.price = data.price;
        e.txtDesc = data.desc;
        e.txtNumber = &UiPart<UIText>(p, "txtNumber");
        e.txtPrice = &UiPart<UIText>(p, "txtPrice");
        e.imgAvatar = &UiPart<UIImage>(p, "Picture");
        e.imgAvatar->sprite = Sprites::Get("ui/icon_spear_" + KindFile(data.value));
        e.spriteBGPress = Sprites::Get("ui/shop_slot_ready_pressed");
        e.mBtnBG = &UiPart<UIButton>(p, p.name + "Buy");
        e.btnUse = &UiPart(p, "BtnUse");
        // Renamed before the OnClick below, which looks the button up by its new name.
        e.btnUse->name = p.name + "Use";
        e.txtInPlay = &UiPart(p, "txtInPlay");
        UiPart<UIText>(p, "Caption").text = data.name;
        OnClick(p, p.name + "Buy", [&e] { e.Buy(); });
        OnClick(p, p.name + "Use", [&e] { e.Use(); });
        // On a pack the info button calls Equip, where the other cards call SetDescription.
        OnClick(p, p.name + "Info", [&e] { e.Equip(); });
        packs.arrArrowElement.push_back(&e);
    }

    shop.panelSkin = &skins, shop.panelBow = &bows, shop.panelArmor = &armors,
    shop.panelArrow = &packs;
    std::vector<ShopTab*> tabs{&skins, &bows, &armors, &packs};
    // Each tab receives the full list, itself included, so code that goes through the others has
    // to allow for meeting its own tab.
    for (ShopTab* tab : tabs) tab->others = tabs;
    // The captured references name components on the panel, not locals of this function, so the
    // handlers stay good after it returns.
    OnClick(o, "BtnTabSkin", [&skins] { skins.Open(); });
    OnClick(o, "BtnTabBow", [&bows] { bows.Open(); });
    OnClick(o, "BtnTabArmor", [&armors] { armors.Open(); });
    OnClick(o, "BtnTabArrow", [&packs] { packs.Open(); });
    OnClick(o, "BtnShopBack", [&shop] { shop.Back(); });
    return &shop;
}
