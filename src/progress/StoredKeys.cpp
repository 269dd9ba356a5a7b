/*
 * Builds the list of full save keys once, on first use, and answers questions about a key against
 * it. IsKnown looks for an exact match after trying the prefixed families, while Nearest ranks the
 * whole list by edit distance to suggest a spelling. Upper and lower case count as different
 * letters in both.
 */
#include "progress/StoredKeys.h"

#include <algorithm>
#include <numeric>

#include "config/Enums.h"
#include "config/GameConfig.h"
#include "hits/HitFeedback.h"
#include "hits/SlowMotion.h"
#include "progress/DailyChallenge.h"
#include "progress/LevelManager.h"
#include "progress/Profile.h"

namespace {
// Families whose names come from lists that grow with the game.
constexpr std::string_view kFamilies[] = {"achievement_", "claim_"};

// Works out the Levenshtein distance with a single row: before each pass row[j] holds the cost of
// turning the letters of a handled so far into the first j letters of b. For "ab" and "b" the row
// goes from 0 1 to 1 1 to 2 1, so the answer is 1: drop the "a".
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, because the next column needs it as
            // its diagonal.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}
}  // namespace

namespace StoredKeys {
const std::vector<std::string>& Known() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {GameConfig::TextFirstTime,
                                      GameConfig::TextLevel,
                                      GameConfig::TextCoin,
                                      Profile::KEY_BEST_SCORE,
                                      GameConfig::TextSound,
                                      GameConfig::TextMusic,
                                      GameConfig::ArrowSelect1,
                                      GameConfig::ArrowSelect2,
                                      GameConfig::TextSkinUse,
                                      GameConfig::TextArmorUse,
                                      GameConfig::TextBowUse,
                                      "NUMOFLEVELPLAYED",
                                      "RunsStarted",
                                      GameConfig::TextDuelVsComputer,
                                      GameConfig::TextDuelDifficulty,
                                      DailyChallenge::KEY_DAY,
                                      DailyChallenge::KEY_TRIES,
                                      DailyChallenge::KEY_BEST,
                                      DailyChallenge::KEY_STREAK,
                                      DailyChallenge::KEY_LAST_PLAYED,
                                      SlowMotion::KEY_OFF,
                                      HitFeedback::KEY_VIBRATION_OFF};
        // Skips empty names and those already listed, so a name shared by two enumerations appears
        // once.
        auto add = [&](std::string_view name) {
            if (!name.empty() && std::find(k.begin(), k.end(), name) == k.end())
                k.emplace_back(name);
        };
        // These loops count through the enumerations by number, so a value added after Char6,
        // Poision_Bow or ArmorHead6 is left out until its bound is moved.
        for (int i = 0; i <= int(SkinType::Char6); ++i) add(EnumName(SkinType(i)));
        for (int i = 0; i <= int(BowType::Poision_Bow); ++i) add(EnumName(BowType(i)));
        for (int i = 0; i < int(TYPE_ARROW::Null); ++i) add(EnumName(TYPE_ARROW(i)));
        for (int i = int(ItemType::ArmorHead1); i <= int(ItemType::ArmorHead6); ++i)
            add(EnumName(ItemType(i)));
        for (int i = 0; i < int(PropertyType::Limit); ++i) {
            const std::string name(EnumName(PropertyType(i)));
            add(LevelManager::KEY_PREFIX_PROPERTY + name);
            add("property_" + name);
        }
        return k;
    }();
    return keys;
}

// A family prefix alone is not a key: "claim_" is refused, "claim_x" is accepted whatever follows
// the prefix.
bool IsKnown(std::string_view key) {
    for (std::string_view family : kFamilies)
        if (key.size() > family.size() && key.starts_with(family)) return true;
    const auto& keys = Known();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// There is no limit on the distance, so even a key that resembles nothing gets an answer. On a tie
// the key listed first wins.
std::string Nearest(std::string_view key) {
    const auto& keys = Known();
    return *std::min_element(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        return EditDistance(key, a) < EditDistance(key, b);
    });
}
}  // namespace StoredKeys
