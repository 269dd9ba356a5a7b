// Achievements as a player meets them: fed by play, unlocked with a note on the screen,
// listed with their progress, claimed once for coins, and erased only after a confirmation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "characters/Character.h"
#include "config/GameConfig.h"
#include "player/Lancor.h"
#include "progress/AchievementManager.h"
#include "session/AchievementFeed.h"
#include "ui/AchievementToast.h"
#include "ui/PanelAchievements.h"

namespace {

// Drives the real scene through taps and reads the result from the screen, the store and the
// achievement manager. The helpers look their objects up afresh at each call, so they keep working
// after a relaunch has replaced the scene.
struct AchievementPlay : SceneFixture {
    void ToSinglePlayerMenu() {
        Load("SinglePlayer");
        Seconds(1);
        // The tutorial's skip button shows on a first launch and covers the way to the menu, so it
        // is tapped only when present.
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        ASSERT_TRUE(IsShown("BtnPlay"));
    }
    AchievementManager& achievements() { return *AchievementManager::Instance(); }
    // Hands out a reference into the manager's own list, so a test sees the live state and not a
    // copy. An unknown type throws, which fails the test at once.
    Achievement& Get(AchievementType type) {
        for (Achievement& a : achievements().listAchievements)
            if (a.type == type) return a;
        throw std::runtime_error("no such achievement");
    }
    // Searches active objects only and dereferences the result unchecked, so the panel has to be
    // open when this is called.
    PanelAchievements& panel() { return *world->FindFirstActive<PanelAchievements>(); }
    // The row that shows the achievement now (claimable ones come first).
    size_t RowOf(AchievementType type) {
        for (size_t row = 0; row < panel().rows.size(); ++row)
            if (panel().AchievementOfRow(row)->type == type) return row;
        // The largest size_t is no valid row, so a comparison with a real row number fails instead
        // of matching by chance.
        return size_t(-1);
    }
    GameObject* Row(size_t row) { return Shown("AchievementRow" + std::to_string(row)); }
    std::string Text(const char* name) { return Shown(name)->GetComponent<UIText>()->text; }
    // Reports kills straight to the feed, so a test reaches a target such as 100 without any enemy
    // on the field.
    void KillArchers(int n) {
        for (int i = 0; i < n; ++i) AchievementFeed::OnKill(PropertyType::NumberKillArcher);
    }
};

TEST_F(AchievementPlay, ListShowsProgressAndAClaimPaysOnceAlsoAfterARestart) {
    ToSinglePlayerMenu();
    EXPECT_FALSE(IsShown("AchievementsBadge"));
    // 140 kills pass the target of 100 but not the one of 1000, so a single batch gives one
    // claimable row and one partly filled row.
    KillArchers(140);
    Seconds(4);  // the unlock note comes and goes
    ASSERT_TRUE(IsShown("BtnAchievements"));
    // The menu shows the waiting claim once it is shown again.
    TapAndSettle("BtnAchievements");
    ASSERT_TRUE(IsShown("PanelAchievements"));
    // The balance is read before the claim, and later checks add 100 to it, so the test does not
    // depend on how many coins a new game starts with.
    const int coins = gm().coin;
    // Waiting for its claim, it heads the list; the others follow in their order.
    ASSERT_EQ(RowOf(AchievementType::Kill100Archer), 0u);
    GameObject* archerRow = Row(0);
    EXPECT_EQ(archerRow->FindChild("RowName")->GetComponent<UIText>()->text, "Archer Hunter");
    // The progress stops at the target: 140 kills still read 100 / 100 here, while the row with
    // the higher target below shows the full 140.
    EXPECT_EQ(archerRow->FindChild("RowProgress")->GetComponent<UIText>()->text, "100 / 100");
    EXPECT_EQ(RowOf(AchievementType::Play30Minutes), 1u);
    GameObject* baneRow = Row(RowOf(AchievementType::Kill1000Archer));
    ASSERT_NE(baneRow, nullptr);
    EXPECT_EQ(baneRow->FindChild("RowProgress")->GetComponent<UIText>()->text, "140 / 1000");
    // The bar is value over target: 140 / 1000 = 0.14.
    EXPECT_FLOAT_EQ(baneRow->FindChild("RowBarFill")->GetComponent<UIImage>()->fillAmount, 0.14f);
    EXPECT_FALSE(baneRow->FindChild("BtnClaim")->activeSelf());

    TapAndSettle("BtnClaim");  // the only one shown: Archer Hunter's
    // The coins must be both in the running game and in the store, or the relaunch below would
    // lose them.
    EXPECT_EQ(gm().coin, coins + 100);
    EXPECT_EQ(store.GetInt(GameConfig::TextCoin), coins + 100);
    EXPECT_EQ(store.GetInt("claim_Kill100Archer"), 1);
    EXPECT_FALSE(IsShown("BtnClaim"));
    // Claimed, it goes to the end of the list.
    const size_t claimedRow = RowOf(AchievementType::Kill100Archer);
    EXPECT_EQ(claimedRow, panel().rows.size() - 1);
    EXPECT_EQ(Row(claimedRow)->FindChild("RowState")->GetComponent<UIText>()->text, "CLAIMED");
    // Called on the panel directly, because the row's button is hidden by now and could not be
    // tapped.
    EXPECT_FALSE(panel().BtnClaim(claimedRow));  // a second claim pays nothing
    EXPECT_EQ(gm().coin, coins + 100);
    TapAndSettle("BtnAchievementsClose");
    EXPECT_FALSE(IsShown("PanelAchievements"));
    EXPECT_FALSE(IsShown("AchievementsBadge"));

    // From here on the state can only come from the store: the unlock, the claim and the coins all
    // have to be read back.
    Relaunch("SinglePlayer");
    Seconds(1);
    EXPECT_EQ(gm().coin, coins + 100);
    EXPECT_TRUE(Get(AchievementType::Kill100Archer).unclocked);
    TapAndSettle("BtnAchievements");
    EXPECT_FALSE(IsShown("BtnClaim"));
    EXPECT_FALSE(panel().BtnClaim(RowOf(AchievementType::Kill100Archer)));
    EXPECT_EQ(gm().coin, coins + 100);
    // Locked ones pay nothing either.
    EXPECT_FALSE(panel().BtnClaim(RowOf(AchievementType::Kill1000Archer)));
    // A row number past the end of the list is refused like a locked row, with no coins paid.
    EXPECT_FALSE(panel().BtnClaim(99));
    EXPECT_EQ(gm().coin, coins + 100);
}

// The list keeps its order under the finger: a double tap on CLAIM claims one, and the rows
// move only once the finger is up for a moment.
TEST_F(AchievementPlay, ADoubleTapOnClaimClaimsOneAndTheListWaitsForTheFinger) {
    ToSinglePlayerMenu();
    KillArchers(100);
    // A second kind reaches its own 100, so two claimable rows stand at the top and the second tap
    // has something it could wrongly claim.
    for (int i = 0; i < 100; ++i) AchievementFeed::OnKill(PropertyType::NumberKillRunner);
    Seconds(4);
    TapAndSettle("BtnAchievements");
    // These refer to the achievements themselves, not to rows. Once the list is reordered they
    // still name the same two, and comparing addresses tells which one a row shows.
    const Achievement& first = *panel().AchievementOfRow(0);
    const Achievement& second = *panel().AchievementOfRow(1);
    ASSERT_TRUE(IsClaimable(first) && IsClaimable(second));
    const int coins = gm().coin;
    DoubleTap(Row(0)->FindChild("BtnClaim"), "the first CLAIM");
    // Exactly one bonus: a second tap that landed on a row just moved up would add the other bonus
    // as well.
    EXPECT_EQ(gm().coin, coins + first.bonus);
    EXPECT_TRUE(IsClaimable(second)) << second.name << " was claimed by the second tap";
    EXPECT_EQ(panel().AchievementOfRow(0), &first);
    EXPECT_EQ(Row(0)->FindChild("RowState")->GetComponent<UIText>()->text, "CLAIMED");
    // With the finger up for a second the order is updated: the claimed row drops to the end and
    // the second one moves up to row 0.
    Seconds(1);
    EXPECT_EQ(RowOf(first.type), panel().rows.size() - 1);
    ASSERT_EQ(panel().AchievementOfRow(0), &second);

    // A finger still on the list holds the order; let go, it moves a moment later.
    Tap(Row(0)->FindChild("BtnClaim")->name);
    // The press lands on the middle of the list, not on the button, since any finger on the list
    // has to hold the order.
    const Vec2 list = Shown("AchievementList")->GetComponent<UIRect>()->ScreenCenter();
    Input::PointerDown(list);
    Seconds(1);
    EXPECT_EQ(panel().AchievementOfRow(0), &second);
    Input::PointerUp(list);
    // One frame after the release is too early for the move. The order changes only after the
    // short wait that the next second covers.
    Step();
    EXPECT_EQ(panel().AchievementOfRow(0), &second);
    Seconds(1);
    EXPECT_NE(panel().AchievementOfRow(0), &second);
    EXPECT_EQ(gm().coin, coins + first.bonus + second.bonus);
}

// Every row says how it is earned, and a claim's coins are seen flying to the total, which
// then counts up to the new balance.
TEST_F(AchievementPlay, RowsSayHowToEarnThemAndAClaimsCoinsArrive) {
    ToSinglePlayerMenu();
    KillArchers(100);
    Seconds(4);
    TapAndSettle("BtnAchievements");
    // Goes through all rows, including locked ones, since the text on how to earn a row matters
    // most before it is unlocked.
    for (size_t row = 0; row < panel().rows.size(); ++row)
        EXPECT_FALSE(Row(row)->FindChild("RowHow")->GetComponent<UIText>()->text.empty()) << row;
    EXPECT_EQ(Row(RowOf(AchievementType::Kill100Archer))
                  ->FindChild("RowHow")
                  ->GetComponent<UIText>()
                  ->text,
              "Kill 100 archers");
    EXPECT_EQ(Row(RowOf(AchievementType::Play30Minutes))
                  ->FindChild("RowHow")
                  ->GetComponent<UIText>()
                  ->text,
              "Play for 30 minutes");
    const int before = gm().coin;
    EXPECT_EQ(Text("txtAchievementsCoins"), std::to_string(before));
    GameObject* claim = Row(0)->FindChild("BtnClaim");
    // Both ends of the flight are noted before the tap, because the button goes away with the
    // claim and its row moves later.
    const Vec3 from = claim->transform().position();
    const Vec3 to = Shown("AchievementsCoinIcon")->transform().position();
    Tap("BtnClaim");
    GameObject* fly = Shown("ClaimCoinFly");
    ASSERT_NE(fly, nullptr) << "no coin leaves the claimed row";
    // At 0.2 seconds the coin is still on its way: it is nearer to the total than where it began,
    // and the shown number has not changed.
    Seconds(0.2f);
    const Vec3 midway = fly->transform().position();
    EXPECT_LT(glm::distance(midway, to), glm::distance(from, to));
    EXPECT_EQ(Text("txtAchievementsCoins"), std::to_string(before));  // not there yet
    // At 0.8 seconds after the tap the coin has landed and the number is counting. Any value
    // strictly between the old balance and the old balance plus 100 passes, so the exact counting
    // speed is left open.
    Seconds(0.6f);
    EXPECT_FALSE(IsShown("ClaimCoinFly"));
    const int counting = std::stoi(Text("txtAchievementsCoins"));
    EXPECT_GT(counting, before);
    EXPECT_LT(counting, before + 100);
    Seconds(1);
    EXPECT_EQ(Text("txtAchievementsCoins"), std::to_string(before + 100));
}

TEST_F(AchievementPlay, AFingerDragsTheListToItsLastRowAndItOpensAtTheTopAgain) {
    ToSinglePlayerMenu();
    KillArchers(100);
    // The second round opens the panel after the first left it scrolled down, so the checks on the
    // first and last row also prove that the list returns to the top.
    for (int round = 0; round < 2; ++round) {
        TapAndSettle("BtnAchievements");
        GameObject* last = Row(panel().rows.size() - 1);
        GameObject* first = Row(0);
        const Vec2 firstAt = first->GetComponent<UIRect>()->ScreenCenter();
        const Vec2 lastAt = last->GetComponent<UIRect>()->ScreenCenter();
        // Screen y grows downwards and 720 is the bottom edge, so the first row lies in the upper
        // half and the last one out of sight.
        EXPECT_LT(firstAt.y, 720 / 2) << "the first row shows at the top";
        EXPECT_GT(lastAt.y, 720) << "the last row starts below the screen";
        // A careless tap beside the card changes nothing.
        Input::PointerDown({20, 20});
        Step();
        Input::PointerUp({20, 20});
        Step();
        EXPECT_TRUE(IsShown("PanelAchievements"));
        // Up the list with a finger, slowly, twice.
        for (int drag = 0; drag < 2; ++drag) {
            Vec2 at{640, 600};
            Input::PointerDown(at);
            Step();
            // 30 steps of 15 move the finger from y 600 up to y 150, which is 450 per drag and 900
            // for both. Small steps with a frame between them make it a drag and not a jump.
            for (int i = 0; i < 30; ++i) {
                at.y -= 15;
                Input::PointerMove(at);
                Step();
            }
            Input::PointerUp(at);
            Seconds(1);
        }
        const float lastY = last->GetComponent<UIRect>()->ScreenCenter().y;
        EXPECT_LT(lastY, 680) << "the last row comes into view";
        // The archer row is claimable during the whole test, so a release taken for a tap on its
        // button would set this key to 1.
        EXPECT_EQ(store.GetInt("claim_Kill100Archer"), 0) << "a drag over CLAIM is no claim";
        TapAndSettle("BtnAchievementsClose");
        EXPECT_FALSE(IsShown("PanelAchievements"));
    }
}

// The panel is opened and closed before the badge is read, because the menu brings the badge up to
// date when it is shown again. Two kinds at 100 kills each give two waiting claims.
TEST_F(AchievementPlay, BadgeCountsWaitingClaims) {
    ToSinglePlayerMenu();
    KillArchers(100);
    for (int i = 0; i < 100; ++i) AchievementFeed::OnKill(PropertyType::NumberKillMagic);
    TapAndSettle("BtnAchievements");
    TapAndSettle("BtnAchievementsClose");
    ASSERT_TRUE(IsShown("AchievementsBadge"));
    EXPECT_EQ(Text("txtAchievementsBadge"), "2");
}

TEST_F(AchievementPlay, UnlocksInPlayShowANoteEachInTurn) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    ASSERT_EQ(gm().gameState, GAME_STATE::PLAYING);
    auto* toast = world->FindFirstActive<AchievementToast>();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(IsShown("AchievementToast"));
    // 99 kills are one short of the target, so no note may show yet. The next one unlocks it.
    for (int i = 0; i < 99; ++i) AchievementFeed::OnKill(PropertyType::NumberKillRunner);
    EXPECT_FALSE(IsShown("AchievementToast"));
    AchievementFeed::OnKill(PropertyType::NumberKillRunner);
    // The second unlock comes in the same frame as the first, so its note has to queue behind the
    // one for the runners and may not replace it.
    KillArchers(100);
    Step();
    ASSERT_TRUE(IsShown("AchievementToast"));
    EXPECT_EQ(Text("txtToastName"), "Runner Stopper");
    // 3.2 seconds outlast one note but not two, so the first has gone and the second is showing.
    // The same wait again leaves the screen empty.
    Seconds(3.2f);
    ASSERT_TRUE(IsShown("AchievementToast"));
    EXPECT_EQ(Text("txtToastName"), "Archer Hunter");
    Seconds(3.2f);
    EXPECT_FALSE(IsShown("AchievementToast"));
    EXPECT_FALSE(toast->showing());
}

// A card that asks something holds the note back: one unlocked behind the pause shows once
// play resumes, and one on the screen when the pause comes up goes and comes back after it.
TEST_F(AchievementPlay, ANoteWaitsForTheCardThatAsksSomething) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    ASSERT_EQ(gm().gameState, GAME_STATE::PLAYING);

    TapAndSettle("BtnPause");
    // The kills are reported while the pause card is up, so the unlock itself happens at once and
    // only its note is held back.
    for (int i = 0; i < 100; ++i) AchievementFeed::OnKill(PropertyType::NumberKillRunner);
    Seconds(1);
    EXPECT_FALSE(IsShown("AchievementToast")) << "the note waits behind the pause";
    TapAndSettle("BtnResume");
    Seconds(1);
    ASSERT_TRUE(IsShown("AchievementToast"));
    EXPECT_EQ(Text("txtToastName"), "Runner Stopper");
    Seconds(3.2f);
    EXPECT_FALSE(IsShown("AchievementToast"));

    // This note is already on the screen when the pause comes, unlike the first one, which had not
    // appeared yet.
    KillArchers(100);
    Step();
    ASSERT_TRUE(IsShown("AchievementToast"));
    TapAndSettle("BtnPause");
    EXPECT_FALSE(IsShown("AchievementToast")) << "the pause sends the note away";
    TapAndSettle("BtnResume");
    // The note that was sent away counts as not yet seen, so it returns by itself with the same
    // name.
    Seconds(1);
    ASSERT_TRUE(IsShown("AchievementToast"));
    EXPECT_EQ(Text("txtToastName"), "Archer Hunter");
}

TEST_F(AchievementPlay, PlayTimeCountsOnlyWhilePlayingAndRunEndChecksSpearsHeld) {
    ToSinglePlayerMenu();
    Seconds(3);
    EXPECT_EQ(store.GetInt("property_PlaySeconds"), 0);
    TapAndSettle("BtnPlay");
    // Settling after the tap already lets some play time pass, so the start value is read here and
    // not assumed to be zero.
    const int atStart = store.GetInt("property_PlaySeconds");
    Seconds(5);
    EXPECT_EQ(store.GetInt("property_PlaySeconds"), atStart + 5);
    TapAndSettle("BtnPause");
    // Read once the pause card is up, so time that passed before the tap took effect does not blur
    // the check that five paused seconds add nothing.
    const int paused = store.GetInt("property_PlaySeconds");
    Seconds(5);
    EXPECT_EQ(store.GetInt("property_PlaySeconds"), paused);
    TapAndSettle("BtnResume");

    store.SetInt("Fire", 3);  // three fire spears picked up in the run
    // Putting spears in the store unlocks nothing by itself. The number held is looked at when the
    // run ends.
    EXPECT_FALSE(Get(AchievementType::HaveSpearFire).unclocked);
    gm().ShowPanelRevive();
    Seconds(1);
    // The offer to revive may or may not appear. When it does, it must be turned down before the
    // run counts as lost.
    if (IsShown("BtnReviveNo")) TapAndSettle("BtnReviveNo");
    ASSERT_EQ(gm().gameState, GAME_STATE::LOSE);
    // Gives the game one frame in the LOSE state before the unlock is looked for.
    Step();
    EXPECT_TRUE(Get(AchievementType::HaveSpearFire).unclocked);
    EXPECT_EQ(store.GetInt("property_OwnedSpearFire"), 3);
    EXPECT_FALSE(Get(AchievementType::HaveSpearFreeze).unclocked);
    // Using them up later keeps the record.
    store.SetInt("Fire", 0);
    // The stock is now 0 when the feed hears of a purchase, yet the stored 3 must stay, as it
    // records the most ever held.
    AchievementFeed::OnItemBought();
    EXPECT_EQ(store.GetInt("property_OwnedSpearFire"), 3);
}

TEST_F(AchievementPlay, KillsInPlayCountByKindAndInTotal) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    int killed = 0;
    // At most 60 * 30 = 1800 frames, so a run in which no enemies appear ends in a failed check
    // and not in an endless loop.
    for (int frame = 0; frame < 60 * 30 && killed < 3; ++frame) {
        // The life is filled up again in each frame, so the enemies cannot end the run before
        // three of them are dead.
        if (gm().thrower()->IsAlive()) gm().thrower()->lifeCur = gm().thrower()->life;
        Step();
        // Walks over a copy of the list, so the loop stays valid even if a death changes lstEnemy.
        // Empty entries and enemies that are no Character are passed over.
        for (auto e : std::vector(gm().lstEnemy))
            if (e && e->IsAlive() && dynamic_cast<Character*>(e.get())) {
                e->Dead();  // as a spear through the head would
                ++killed;
            }
    }
    ASSERT_EQ(killed, 3);
    // One kill moves two counts, the one of its kind and the total, so three archers give 3 in
    // both.
    EXPECT_EQ(store.GetInt("property_NumberKillArcher"), 3);
    EXPECT_EQ(store.GetInt("property_NumberKillEnemy"), 3);
    EXPECT_EQ(achievements().GetProperty(PropertyType::NumberKillArcher)->value, 3);
}

TEST_F(AchievementPlay, ErasingAllProgressAsksFirstAndKeepsOnlyTheSoundSwitches) {
    ToSinglePlayerMenu();
    KillArchers(120);
    gm().AddCoin(250);
    // The level is written straight into the store, to give the erasing something to remove that
    // no achievement owns.
    store.SetInt("Level", 7);
    // The sound switch is kept through the erasing, so its value is remembered here and compared
    // afterwards.
    const int sound = store.GetInt(GameConfig::TextSound);
    TapAndSettle("BtnSettings");
    Seconds(3);
    TapAndSettle("BtnEraseProgress");
    ASSERT_TRUE(IsShown("PanelQuest"));
    EXPECT_EQ(Text("txtDescription"), "Erase all progress?");
    TapAndSettle("BtnQuestClose");  // changed their mind
    // Closing the question must leave the progress as it was. Both a plain key and an achievement
    // count are checked.
    EXPECT_EQ(store.GetInt("Level"), 7);
    EXPECT_EQ(store.GetInt("property_NumberKillArcher"), 120);

    TapAndSettle("BtnEraseProgress");
    // The same question again, this time answered with OK. From here on the keys read as on a new
    // save.
    TapAndSettle("BtnQuestOk");
    for (const char* key : {"Coin", "property_NumberKillArcher", "achievement_Kill100Archer",
                            "property_NumberKillEnemy"})
        EXPECT_EQ(store.GetInt(key), 0) << key;
    EXPECT_EQ(store.GetInt(GameConfig::TextSound), sound);
    // The game starts over as on its first launch: level 1 and the tutorial.
    EXPECT_EQ(store.GetInt("Level"), 1);
    EXPECT_TRUE(IsShown("BtnSkip"));
    EXPECT_EQ(gm().coin, 0);
    EXPECT_FALSE(Get(AchievementType::Kill100Archer).unclocked);
    KillArchers(1);
    // 1 and not 121: the count held in memory has to be cleared together with the stored one, or
    // the next kill would write the old total back.
    EXPECT_EQ(store.GetInt("property_NumberKillArcher"), 1);
}

}  // namespace
