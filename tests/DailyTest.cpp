// The daily challenge: every player gets the same level on the same date whatever their own
// save holds, another one the next day; three tries a day; the streak counts days in a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "characters/CharacterBase.h"
#include "config/GameConfig.h"
#include "progress/DailyChallenge.h"
#include "progress/LevelManager.h"

namespace {

int Day(const char* date) {
    int day = 0;
    EXPECT_TRUE(DailyChallenge::ParseDate(date, day)) << date;
    return day;
}

struct Daily : SceneFixture {
    // What a player sees of the day: the goals, the reward, and where the first enemies come.
    std::string PlayDay(int day) {
        DailyChallenge::SetToday(day);
        Load("SinglePlayer");
        EXPECT_TRUE(gm().PlayDaily());
        const Level& level = LevelManager::Instance()->getCurrentLevel();
        std::string seen = "level " + std::to_string(gm().level) + " bonus " +
                           std::to_string(level.bonus) + " goals " + level.Describe();
        return seen + FirstEnemies();
    }
    // Where the day's first enemies stand after twelve seconds of the run on now.
    std::string FirstEnemies() {
        Seconds(12);
        std::string seen;
        for (auto& enemy : gm().lstEnemy)
            if (enemy) {
                const Vec3 p = enemy->transform().position();
                seen += " | " + enemy->gameObject().name + " " + std::to_string(p.x) + "," +
                        std::to_string(p.y);
            }
        return seen;
    }
};

TEST_F(Daily, TwoSavesGetTheSameLevelOnADateAndAnotherTheNextDay) {
    const int day = Day("2027-01-15");
    const std::string fresh = PlayDay(day);
    world.reset();
    // Another player, far on in the game: their own level and coins play no part.
    store.DeleteAll();
    store.SetInt("Level", 31);
    store.SetInt("Coin", 900);
    store.SetInt("BestScore", 77);
    store.SetInt(GameConfig::TextFirstTime, 1);
    const std::string other = PlayDay(day);
    EXPECT_EQ(other, fresh);
    EXPECT_NE(fresh.find(" | "), std::string::npos) << "no enemy came: " << fresh;
    EXPECT_EQ(store.GetInt("Level"), 31);  // the player's own level is untouched

    world.reset();
    EXPECT_NE(PlayDay(day + 1), fresh);
}

// REPLAY on the pause panel during a try plays the day again as another try, never a run of
// the player's own level; with the day's tries spent it shows the day's screen instead.
TEST_F(Daily, ReplayFromThePausePanelPlaysTheDayAgainAsAnotherTry) {
    const int day = Day("2027-01-15");
    DailyChallenge::SetToday(day);
    store.SetInt("Level", 3);
    store.SetInt(GameConfig::TextFirstTime, 1);
    Load("SinglePlayer");
    TapAndSettle("BtnDaily");
    TapAndSettle("BtnDailyPlay");
    ASSERT_TRUE(gm().IsDaily());
    const int dailyLevel = DailyChallenge::LevelNumber(day);
    ASSERT_NE(dailyLevel, 3);
    const std::string first = FirstEnemies();
    ASSERT_NE(first, "") << "no enemy came";
    for (int tries = 2; tries >= 1; --tries) {
        SCOPED_TRACE(tries);
        TapAndSettle("BtnPause");
        Tap("BtnReplay");
        EXPECT_TRUE(gm().IsDaily());
        EXPECT_EQ(gm().level, dailyLevel);
        EXPECT_EQ(DailyChallenge::TriesLeft(), tries - 1);
        EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
        EXPECT_EQ(FirstEnemies(), first);  // the same day's spawns again
    }
    EXPECT_EQ(store.GetInt("Level"), 3);  // the player's own level is untouched

    // The last try: nothing left to replay, the day's screen says so.
    TapAndSettle("BtnPause");
    TapAndSettle("BtnReplay");
    EXPECT_FALSE(gm().IsDaily());
    EXPECT_NE(gm().gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(gm().level, 3);
    ASSERT_TRUE(IsShown("PanelDaily"));
    EXPECT_EQ(Shown("txtDailyTries")->GetComponent<UIText>()->text, "Tries left: 0 of 3");
}

TEST_F(Daily, ThreeTriesADayAndAStreakOfDaysInARow) {
    const int day = Day("2027-03-01");
    DailyChallenge::SetToday(day);
    EXPECT_EQ(DailyChallenge::Streak(), 0);
    for (int i = 0; i < DailyChallenge::kTries; ++i) EXPECT_TRUE(DailyChallenge::BeginTry());
    EXPECT_FALSE(DailyChallenge::BeginTry());
    DailyChallenge::EndTry(14);
    DailyChallenge::EndTry(9);
    EXPECT_EQ(DailyChallenge::BestToday(), 14);
    EXPECT_EQ(DailyChallenge::Streak(), 1);

    DailyChallenge::SetToday(day + 1);  // a new day: three tries again, the best starts over
    EXPECT_EQ(DailyChallenge::TriesLeft(), 3);
    EXPECT_EQ(DailyChallenge::BestToday(), 0);
    EXPECT_EQ(DailyChallenge::Streak(), 1);  // yesterday's still counts until today is played
    EXPECT_TRUE(DailyChallenge::BeginTry());
    EXPECT_EQ(DailyChallenge::Streak(), 2);

    DailyChallenge::SetToday(day + 3);  // a day missed
    EXPECT_EQ(DailyChallenge::Streak(), 0);
    EXPECT_TRUE(DailyChallenge::BeginTry());
    EXPECT_EQ(DailyChallenge::Streak(), 1);
}

TEST(DailyDate, OnlyRealDatesParseAndTheyReadBack) {
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-1-15", "27-01-15x", "1969-12-31", ""})
        EXPECT_FALSE([&] {
            int day;
            return DailyChallenge::ParseDate(bad, day);
        }()) << bad;
    for (const char* good : {"2028-02-29", "1970-01-01", "2027-12-31"})
        EXPECT_EQ(DailyChallenge::DateText(Day(good)), good);
}

}  // namespace
