// The shop as a player uses it, by taps: skins, bows, helmets and spear packs bought with
// coins and worn in play, the messages of a buy that cannot be made, and the drop of items.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SceneFixture.h"
#include "app/AutoPlayer.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Pool.h"
#include "player/Lancor.h"
#include "shop/ArrowSelect.h"
#include "shop/ShopCatalogue.h"
#include "shop/ShopControl.h"
#include "shop/ShopItems.h"
#include "ui/PanelInGame.h"
#include "ui/PanelQuestControl.h"
#include "world/LandControl.h"

namespace {

struct Shop : SceneFixture {
    void SetUp() override {
        SceneFixture::SetUp();
        Load("SinglePlayer");
        Seconds(1);
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        ASSERT_TRUE(IsShown("BtnShop"));
    }
    // Opens the shop with this many coins and lets the skins drop in.
    void OpenWith(int coins) {
        gm().AddCoin(coins - gm().coin);
        TapAndSettle("BtnShop");
        ASSERT_TRUE(IsShown("PanelShop"));
    }
    template <class T>
    T& Find(const std::string& name) {
        GameObject* o = world->FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<T>();
    }
    std::string Caption(const std::string& item) {
        GameObject* o = Shown(item);
        GameObject* caption = o ? o->FindChild("txtActivated") : nullptr;
        return caption && caption->activeInHierarchy() ? caption->GetComponent<UIText>()->text : "";
    }
    std::string Gold() { return Shown("txtGold")->GetComponent<UIText>()->text; }
    bool MessageShows(const std::string& text) {
        GameObject* box = Shown("PanelQuest");
        return box && Shown("txtDescription")->GetComponent<UIText>()->text == text;
    }
    const Sprite* HeadPicture() {
        GameObject* head = gm().thrower()->ragdoll.part(RagdollPart::Head);
        return head->GetComponent<SpriteRenderer>()->sprite;
    }
};

TEST_F(Shop, FirstStartShowsTheFirstSkinOnAndTheOthersPriced) {
    OpenWith(0);
    EXPECT_EQ(Gold(), "0");
    EXPECT_EQ(Find<SkinElement>("Skin_Char1").shownState(), ElementShopState::Activated);
    EXPECT_EQ(Caption("Skin_Char1"), "ACTIVATED");
    for (const ShopItemData& skin : ShopCatalogue::Get().skins) {
        if (skin.type == "Char1") continue;
        auto& e = Find<SkinElement>("Skin_" + skin.type);
        EXPECT_EQ(e.shownState(), ElementShopState::Lock) << skin.type;
        EXPECT_EQ(e.txtPrice->text, std::to_string(skin.price)) << skin.type;
        EXPECT_GT(skin.price, 0);
    }
}

TEST_F(Shop, ASkinBoughtWithExactlyItsPriceLeavesNothingAndAPressPutsItOn) {
    const int price = ShopCatalogue::Find(ShopCatalogue::Get().skins, 1)->price;
    OpenWith(price);
    TapAndSettle("Skin_Char2Buy");
    EXPECT_EQ(gm().coin, 0);
    EXPECT_EQ(Prefs::GetInt(GameConfig::TextCoin), 0);
    EXPECT_EQ(Gold(), "0");  // at once, not at the next opening
    EXPECT_EQ(Prefs::GetInt("Char2"), 1);
    EXPECT_EQ(Caption("Skin_Char2"), "READY");
    EXPECT_EQ(Prefs::GetInt(GameConfig::TextSkinUse), 0);  // bought, not yet worn

    Tap("Skin_Char2Buy");
    Seconds(2);
    EXPECT_EQ(Prefs::GetInt(GameConfig::TextSkinUse), int(SkinType::Char2));
    EXPECT_EQ(HeadPicture(), Art::Of(*world).arrSkin[1].arrSprite[0]);
    EXPECT_EQ(Caption("Skin_Char2"), "ACTIVATED");
    EXPECT_EQ(Caption("Skin_Char1"), "READY");
    EXPECT_EQ(gm().coin, 0);
}

TEST_F(Shop, TooFewCoinsSayNotEnoughAndStoreNothing) {
    // Skins and helmets and packs say so; a bow stays silent (next test).
    for (const char* button : {"Skin_Char2Buy", "Armor_ArmorHead1Buy", "Pack_FireBuy"}) {
        SCOPED_TRACE(button);
        OpenWith(1);
        // rfind with position 0 matches only at the start of the name, so it works as a prefix
        // test. The skin button needs no tab because the shop opens on the skins.
        if (std::string(button).rfind("Armor", 0) == 0) TapAndSettle("BtnTabArmor");
        if (std::string(button).rfind("Pack", 0) == 0) TapAndSettle("BtnTabArrow");
        Tap(button);
        EXPECT_TRUE(MessageShows(GameConfig::TextNotEnoughCoin));
        EXPECT_EQ(gm().coin, 1);
        // The sum covers all three keys in each pass, so a press that stored something under
        // another item's key would show as well.
        EXPECT_EQ(Prefs::GetInt("Char2") + Prefs::GetInt("ArmorHead1") + Prefs::GetInt("Fire"), 0);
        TapAndSettle("BtnQuestClose");
        TapAndSettle("BtnShopBack");
    }
}

TEST_F(Shop, ABowAboveTheBestScoreShowsItsLockAndAPressSaysWhatItNeeds) {
    Prefs::SetInt(Profile::KEY_BEST_SCORE, 12);
    OpenWith(5000);
    TapAndSettle("BtnTabBow");
    GameObject* flame = Shown("Bow_Fire_Bow");
    ASSERT_NE(flame, nullptr);
    EXPECT_NE(flame->FindChild("LockIcon"), nullptr);
    EXPECT_TRUE(flame->FindChild("Lock")->activeInHierarchy());
    EXPECT_EQ(flame->FindChild("txtLock")->GetComponent<UIText>()->text, "BEST 20");
    EXPECT_FALSE(Shown("Bow_Freeze_Bow")->FindChild("Lock")->activeInHierarchy());  // 10 is met
    Tap("Bow_Fire_BowBuy");
    EXPECT_TRUE(MessageShows("A best score of 20 unlocks FLAME"));
    EXPECT_EQ(gm().coin, 5000);
    EXPECT_EQ(Prefs::GetInt("Fire_Bow"), 0);
}

TEST_F(Shop, ABowShortOfCoinsSaysSo) {
    Prefs::SetInt(Profile::KEY_BEST_SCORE, 100);
    OpenWith(10);
    TapAndSettle("BtnTabBow");
    Tap("Bow_Fire_BowBuy");
    EXPECT_TRUE(MessageShows(GameConfig::TextNotEnoughCoin));
    EXPECT_EQ(Prefs::GetInt("Fire_Bow"), 0);
}

TEST_F(Shop, ABowIsBoughtOnlyWhenConfirmedAndThrowsItsKindOnceEquipped) {
    Prefs::SetInt(Profile::KEY_BEST_SCORE, 100);
    OpenWith(5000);
    TapAndSettle("BtnTabBow");
    const int price = Find<BowElement>("Bow_Fire_Bow").price;
    Tap("Bow_Fire_BowBuy");
    // The question names what is bought and what it costs.
    const std::string question =
        std::string(GameConfig::TextBuy) + "\nFLAME for " + std::to_string(price) + " coins";
    ASSERT_TRUE(MessageShows(question));
    TapAndSettle("BtnQuestClose");
    EXPECT_EQ(gm().coin, 5000);
    EXPECT_EQ(Prefs::GetInt("Fire_Bow"), 0);

    TapAndSettle("Bow_Fire_BowBuy");
    ASSERT_TRUE(MessageShows(question));
    TapAndSettle("BtnQuestOk");
    EXPECT_EQ(gm().coin, 5000 - price);
    EXPECT_EQ(Prefs::GetInt("Fire_Bow"), 1);

    TapAndSettle("Bow_Fire_BowBuy");
    EXPECT_EQ(Prefs::GetInt(GameConfig::TextBowUse), 2);
    EXPECT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Fire);
    EXPECT_EQ(Caption("Bow_Fire_Bow"), "ACTIVATED");
    EXPECT_EQ(Caption("Bow_Default"), "READY");
    // The next run throws fire spears too.
    TapAndSettle("BtnShopBack");
    TapAndSettle("BtnPlay");
    EXPECT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Fire);
}

// With coins for three, a bow is paid for once: a double tap and two thumbs on OK, the
// question's action run again after the answer, and a press on the bought card pay nothing;
// and the double tap's second tap asks nothing about the bow the box covered.
TEST_F(Shop, AnOwnedBowIsNeverPaidForTwiceHoweverOftenTheQuestionIsAnswered) {
    Prefs::SetInt(Profile::KEY_BEST_SCORE, 100);
    const int price = ShopCatalogue::Find(ShopCatalogue::Get().bows, 2)->price;
    OpenWith(3 * price);
    TapAndSettle("BtnTabBow");
    Tap("Bow_Fire_BowBuy");
    ASSERT_TRUE(IsShown("PanelQuest"));
    const PanelQuestControl::CallBack answer = ui().panelQuest->callBack;
    ASSERT_TRUE(answer);
    Seconds(1);
    DoubleTap("BtnQuestOk");
    Seconds(1);
    EXPECT_EQ(gm().coin, 2 * price);
    EXPECT_EQ(Prefs::GetInt("Fire_Bow"), 1);
    EXPECT_FALSE(IsShown("PanelQuest"))
        << "the double tap's second tap asked about the bow under OK";
    answer();
    EXPECT_EQ(gm().coin, 2 * price) << "the answer given again paid again";
    // Asked once more, and two thumbs answer at once.
    Prefs::SetInt("Fire_Bow", 0);
    Relaunch("SinglePlayer");
    Seconds(1);
    TapAndSettle("BtnShop");
    TapAndSettle("BtnTabBow");
    Tap("Bow_Fire_BowBuy");
    Seconds(1);
    const Vec2 ok = Shown("BtnQuestOk")->GetComponent<UIRect>()->ScreenCenter();
    Input::TouchDown(1, ok);
    Input::TouchDown(2, ok);
    Step();
    Input::TouchUp(1, ok);
    Input::TouchUp(2, ok);
    Step();
    Seconds(1);
    EXPECT_EQ(gm().coin, price);
    TapAndSettle("Bow_Fire_BowBuy");
    EXPECT_FALSE(IsShown("PanelQuest"));
    EXPECT_EQ(Prefs::GetInt(GameConfig::TextBowUse), int(BowType::Fire_Bow));
    EXPECT_EQ(gm().coin, price);
}

// CANCEL, and then at once a tap where OK still shows as the box fades away: no bow bought.
TEST_F(Shop, ABowCancelledStaysUnboughtWhateverIsTappedAsTheBoxGoes) {
    Prefs::SetInt(Profile::KEY_BEST_SCORE, 100);
    OpenWith(5000);
    TapAndSettle("BtnTabBow");
    Tap("Bow_Fire_BowBuy");
    Seconds(1);
    const Vec2 ok = Shown("BtnQuestOk")->GetComponent<UIRect>()->ScreenCenter();
    Tap("BtnQuestCancel");
    Input::PointerDown(ok);
    Step();
    Input::PointerUp(ok);
    Seconds(1);
    EXPECT_EQ(Prefs::GetInt("Fire_Bow"), 0);
    EXPECT_EQ(gm().coin, 5000);
}

TEST_F(Shop, TwoSpearPacksAddTenAndPutTheKindOnASpearButton) {
    OpenWith(1000);
    TapAndSettle("BtnTabArrow");
    const int price = Find<ShopArrowElement>("Pack_Fire").price;
    TapAndSettle("Pack_FireBuy");
    TapAndSettle("Pack_FireBuy");
    EXPECT_EQ(Prefs::GetInt("Fire"), 10);
    EXPECT_EQ(gm().coin, 1000 - 2 * price);
    EXPECT_EQ(Find<ShopArrowElement>("Pack_Fire").txtNumber->text, "10");
    TapAndSettle("BtnShopBack");
    TapAndSettle("BtnPlay");
    ArrowSelect& button = *ui().panelInGame->arrArrowButton[1];
    EXPECT_EQ(button.type, TYPE_ARROW::Fire);
    EXPECT_EQ(button.txtCount->text, "10");
    Tap("ArrowSelect1");
    EXPECT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Fire);
}

TEST_F(Shop, ADoubleTapOnASpearPackBuysOne) {
    OpenWith(1000);
    TapAndSettle("BtnTabArrow");
    const int price = Find<ShopArrowElement>("Pack_Fire").price;
    DoubleTap("Pack_FireBuy");
    EXPECT_EQ(Prefs::GetInt("Fire"), 5);
    EXPECT_EQ(gm().coin, 1000 - price);
    Seconds(1);
    Tap("Pack_FireBuy");  // a second press a moment later is a second buy
    EXPECT_EQ(Prefs::GetInt("Fire"), 10);
}

TEST_F(Shop, ASpecialSpearPackBoughtUnlocksItsAchievementWithANote) {
    OpenWith(1000);
    TapAndSettle("BtnTabArrow");
    EXPECT_FALSE(IsShown("AchievementToast"));
    Tap("Pack_FreezeBuy");
    // One step passes between the buy and the checks, so the unlock and its note need not happen
    // within the press itself.
    Step();
    EXPECT_EQ(Prefs::GetInt("achievement_HaveSpearFreeze"), 1);
    EXPECT_EQ(Prefs::GetInt("property_OwnedSpearFreeze"), 5);
    // The fire achievement must stay locked: buying one kind of spear unlocks only its own.
    EXPECT_EQ(Prefs::GetInt("achievement_HaveSpearFire"), 0);
    ASSERT_TRUE(IsShown("AchievementToast"));
    EXPECT_EQ(Shown("txtToastName")->GetComponent<UIText>()->text, "Cold Steel");
}

// The shop's word on a helmet is the count the helmet keeps when worn.
TEST_F(Shop, EachHelmetSaysTheHitsItTakes) {
    ObjectPool* pool = world->FindPool(GameConfig::TextPool);
    ASSERT_NE(pool, nullptr);
    for (const ShopItemData& helmet : ShopCatalogue::Get().helmets) {
        GameObject* o = pool->Spawn(helmet.type);
        Item* item = o ? o->GetComponent<Item>() : nullptr;
        ASSERT_NE(item, nullptr) << helmet.type;
        const int n = item->numberAttack;
        EXPECT_EQ(helmet.desc,
                  "Takes " + std::to_string(n) + (n == 1 ? " hit" : " hits") + " before it falls.");
        pool->Despawn(*o);
    }
}

TEST_F(Shop, AHelmetPutOnShowsOnTheThrowerAndThePreviousOneReadsReady) {
    OpenWith(5000);
    TapAndSettle("BtnTabArmor");
    for (const char* helmet : {"Armor_ArmorHead1", "Armor_ArmorHead3"}) {
        TapAndSettle(std::string(helmet) + "Buy");  // buy
        TapAndSettle(std::string(helmet) + "Buy");  // put on
    }
    EXPECT_EQ(Prefs::GetInt(GameConfig::TextArmorUse), int(ItemType::ArmorHead3));
    EXPECT_EQ(Caption("Armor_ArmorHead3"), "ACTIVATED");
    EXPECT_EQ(Caption("Armor_ArmorHead1"), "READY");
    int worn = 0;
    for (Item* item : gm().thrower()->carried.Items())
        if (item && item->gameObject().activeInHierarchy())
            worn += item->type == ItemType::ArmorHead3;
    EXPECT_EQ(worn, 1);
}

TEST_F(Shop, ReopeningATabWhileItsItemsDropStartsTheDropOverFromTheTop) {
    OpenWith(0);
    TapAndSettle("BtnTabArmor");
    auto& last = Find<ArmorElement>("Armor_ArmorHead6");
    Tap("BtnTabArmor");  // the drop has begun (two steps of the tap)
    Step(27);            // a moment later: not a double tap
    // Falling over the tab buttons, the items leave their presses to them.
    const float midDrop = last.transform().localPosition().y;
    Tap("BtnTabArmor");
    Step(10);  // the tab's fade is over: the drop starts again
    for (const ShopItemData& helmet : ShopCatalogue::Get().helmets) {
        auto& e = Find<ArmorElement>("Armor_" + helmet.type);
        EXPECT_GT(e.transform().localPosition().y, e.lastPosY + 50) << helmet.type;
    }
    EXPECT_GT(last.transform().localPosition().y, std::max(midDrop, last.lastPosY + 300));
    Seconds(2);
    for (const ShopItemData& helmet : ShopCatalogue::Get().helmets) {
        auto& e = Find<ArmorElement>("Armor_" + helmet.type);
        EXPECT_FLOAT_EQ(e.transform().localPosition().y, e.lastPosY) << helmet.type;
    }
}

TEST_F(Shop, ASkinWithoutAShawlHidesTheShawlAndOneWithItShowsIt) {
    ASSERT_EQ(Art::Of(*world).arrSkin[0].shawl, nullptr);
    ASSERT_NE(Art::Of(*world).arrSkin[1].shawl, nullptr);
    SpriteRenderer* shawl = gm().thrower()->shawls;
    ASSERT_NE(shawl, nullptr);
    EXPECT_FALSE(shawl->gameObject().activeSelf());
    Prefs::SetInt("Char2", 1);
    OpenWith(0);
    TapAndSettle("Skin_Char2Buy");
    EXPECT_TRUE(shawl->gameObject().activeSelf());
    EXPECT_EQ(shawl->sprite, Art::Of(*world).arrSkin[1].shawl);
    TapAndSettle("Skin_Char1Buy");
    EXPECT_FALSE(shawl->gameObject().activeSelf());
}

TEST_F(Shop, BuysAreReportedAndHeardAtOnePlace) {
    std::vector<std::string> heard;
    OpenWith(1000);
    ShopControl::Instance()->onItemBought.AddListener(
        [&](std::string event, std::string item) { heard.push_back(event + " " + item); });
    Tap("Skin_Char2Buy");
    TapAndSettle("BtnTabArrow");
    Tap("Pack_FreezeBuy");
    // The whole list is compared, so a missing report, a doubled one, a wrong order or an extra
    // one from changing tabs would each fail.
    EXPECT_EQ(heard, (std::vector<std::string>{"BuySkin Char2", "BuyArrow Freeze"}));
}

}  // namespace

namespace {
// Runs in what the shop sold.
struct DressedRun : Shop {};

TEST_F(DressedRun, AThrowerDressedInTheShopStillHitsWhatItAimsAt) {
    Prefs::SetInt(Profile::KEY_BEST_SCORE, 100);
    OpenWith(5000);
    Tap("Skin_Char4Buy");
    TapAndSettle("Skin_Char4Buy");
    TapAndSettle("BtnTabArmor");
    Tap("Armor_ArmorHead3Buy");
    TapAndSettle("Armor_ArmorHead3Buy");
    TapAndSettle("BtnTabBow");
    TapAndSettle("Bow_Fire_BowBuy");
    TapAndSettle("BtnQuestOk");
    TapAndSettle("Bow_Fire_BowBuy");
    TapAndSettle("BtnShopBack");
    TapAndSettle("BtnPlay");
    AutoPlayer bot;
    for (int i = 0; i < 40 * 60 && bot.stats().kills == 0; ++i) {
        bot.BeforeStep();
        Step();
    }
    EXPECT_GT(bot.stats().kills, 0);
}
}  // namespace

namespace {
TEST_F(DressedRun, AThrowersOwnSteepThrowLeavesItsHelmetOn) {
    Prefs::SetInt("ArmorHead1", 1);  // takes one hit
    OpenWith(0);
    TapAndSettle("BtnTabArmor");
    TapAndSettle("Armor_ArmorHead1Buy");
    TapAndSettle("BtnShopBack");
    TapAndSettle("BtnPlay");
    Lancor& thrower = *gm().thrower();
    auto helmetWorn = [&] {
        for (Item* item : thrower.carried.Items())
            if (item && item->type == ItemType::ArmorHead1 &&
                item->gameObject().activeInHierarchy() &&
                item->transform().IsChildOf(&thrower.transform()))
                return true;
        return false;
    };
    ASSERT_TRUE(helmetWorn());
    Vec3 press, pull;
    // Nearly straight up: the spear leaves right past the helmet.
    const Vec3 above = thrower.transform().position() + Vec3(1.2f, 4.5f, 0);
    ASSERT_TRUE(AutoPlayer::PlanThrow(thrower, above, 0, 1, press, pull));
    DragInWorld(press, pull);
    Seconds(1.5f);
    EXPECT_TRUE(helmetWorn());
}
}  // namespace

namespace {
TEST_F(Shop, PuttingThingsOnInTheMenuKeepsOneTileUnderTheThrower) {
    Prefs::SetInt("ArmorHead1", 1);
    Prefs::SetInt("ArmorHead2", 1);
    OpenWith(0);
    TapAndSettle("BtnTabArmor");
    for (const char* helmet : {"Armor_ArmorHead1Buy", "Armor_ArmorHead2Buy", "Armor_ArmorHead1Buy"})
        TapAndSettle(helmet);
    EXPECT_EQ(world->FindAllActive<LandControl>().size(), 1u);
    // After a death the thrower's old tile is the pool's again: setting the thrower up takes a
    // new one and leaves whoever got the old one standing.
    TapAndSettle("BtnShopBack");
    TapAndSettle("BtnPlay");
    LandControl* old = gm().thrower()->carried.land.get();
    gm().thrower()->Dead();
    Seconds(1.5f);
    ObjectPool* pool = world->FindPool(GameConfig::TextPool);
    GameObject* reused = pool->Spawn(GameConfig::TextLand);
    ASSERT_EQ(reused, &old->gameObject());
    reused->GetComponent<LandControl>()->Init({3, 0, 0}, true);
    gm().MainMenuState();
    EXPECT_TRUE(reused->activeSelf());
    EXPECT_NE(gm().thrower()->carried.land.get(), old);
}
}  // namespace

namespace {
TEST_F(Shop, TheSkinRowScrollsUnderAFingerToTheLastSkin) {
    OpenWith(5000);
    Seconds(1);
    GameObject* last = Shown("Skin_Char6Buy");
    ASSERT_NE(last, nullptr);
    Vec2 at;
    EXPECT_FALSE(AutoPlayer::TapPointOn(*last, at));  // beyond the row's right edge
    // A drag to the left, then a fling: the row glides on and stops at its end.
    const Vec2 from = Shown("SkinScroll")->GetComponent<UIRect>()->ScreenCenter();
    Input::PointerDown(from);
    Step();
    for (int i = 1; i <= 8; ++i) {
        // The offsets are measured from the starting point, not the last one: 30, 60 and so on up
        // to 240, which is also where the finger lifts.
        Input::PointerMove(from - Vec2(30.f * i, 0));
        Step();
    }
    Input::PointerUp(from - Vec2(240, 0));
    Seconds(1);
    EXPECT_TRUE(AutoPlayer::TapPointOn(*last, at));
    EXPECT_EQ(Prefs::GetInt("Char6"), 0);  // a drag is not a press on what lies under it
    Tap("Skin_Char6Buy");
    EXPECT_EQ(Prefs::GetInt("Char6"), 1);
}
}  // namespace

namespace {
// A careless player at every screen shape: the shop opened twice, every tab twice, taps that
// miss, and a buy on each tab still lands on the item pressed.
TEST_F(Shop, EveryTabTwiceAndStrayTapsAtEveryShape) {
    for (auto [w, h] : {std::pair{960, 720}, {1680, 720}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size is set before the relaunch, so the scene starts up with the new shape.
        Screen::width = w, Screen::height = h;
        Relaunch("SinglePlayer");
        Seconds(1);
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        for (int visit = 0; visit < 2; ++visit) {
            OpenWith(2000);
            for (const char* tab : {"BtnTabBow", "BtnTabArmor", "BtnTabArrow", "BtnTabSkin"}) {
                TapAndSettle(tab);
                Tap(tab);  // again, while its items drop
                Seconds(2);
                // Off every button: between the tabs and the items, and at the screen's edge.
                for (Vec2 miss : {Vec2(float(w) / 2, 230.f), Vec2(4, float(h) - 4)}) {
                    // Press and release each get a step of their own, so the game sees a complete
                    // tap at the empty spot.
                    Input::PointerDown(miss);
                    Step();
                    Input::PointerUp(miss);
                    Step();
                }
                EXPECT_TRUE(IsShown("PanelShop"));
            }
            TapAndSettle("BtnShopBack");
            EXPECT_TRUE(IsShown("BtnPlay"));
        }
        OpenWith(2000);
        const int before = gm().coin;
        for (auto [tab, item] :
             {std::pair{"BtnTabArmor", "Armor_ArmorHead2Buy"}, {"BtnTabArrow", "Pack_PosionBuy"}}) {
            TapAndSettle(tab);
            Seconds(1);
            Tap(item);
        }
        EXPECT_EQ(Prefs::GetInt("ArmorHead2"), 1);
        EXPECT_EQ(Prefs::GetInt("Posion"), 5);
        const ShopCatalogue& c = ShopCatalogue::Get();
        EXPECT_EQ(gm().coin, before -
                                 ShopCatalogue::Find(c.helmets, int(ItemType::ArmorHead2))->price -
                                 ShopCatalogue::Find(c.spearPacks, int(TYPE_ARROW::Posion))->price);
        // Stored values outlive the relaunch. Left in place, the helmet would already be owned at
        // the next shape and its press would buy nothing, and the pack's count would reach 10
        // instead of 5.
        Prefs::SetInt("ArmorHead2", 0);
        Prefs::SetInt("Posion", 0);
        TapAndSettle("BtnShopBack");
    }
}
}  // namespace

namespace {
// A run that sets a new best score: the bow it earns can be bought in the same visit.
TEST_F(Shop, ANewBestScoreUnlocksItsBowWithoutAReload) {
    ads.SetReady(false);  // no revive offer: the fall ends the run
    const ShopItemData& flame = *ShopCatalogue::Find(ShopCatalogue::Get().bows, 2);
    TapAndSettle("BtnPlay");
    gm().AddScore(flame.scoreUnlock);
    Lancor& thrower = *gm().thrower();
    thrower.Dead();
    if (thrower.carried.land) thrower.carried.land->gameObject().SetActive(false);
    for (int i = 0; i < 600 && !IsShown("BtnResultPlay"); ++i) Step();
    Seconds(1);
    TapAndSettle("BtnResultPlay");
    OpenWith(flame.price);
    TapAndSettle("BtnTabBow");
    Tap("Bow_Fire_BowBuy");
    ASSERT_TRUE(IsShown("PanelQuest"))
        << "the bow is still locked after a best of " << Prefs::GetInt(Profile::KEY_BEST_SCORE);
    Seconds(1);  // the question is read before it is answered
    TapAndSettle("BtnQuestOk");
    EXPECT_EQ(Prefs::GetInt("Fire_Bow"), 1);
}
}  // namespace
