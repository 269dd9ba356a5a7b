/*
 * Turns enumeration values into names, and some names back into values, through tables in which a
 * name's position is its value. Each EnumName overload picks a table by its argument's type and
 * leaves the lookup to NameOf; the three parsers search the same tables that their EnumName
 * overloads read, so both directions agree. Adding or moving an enumerator means changing its
 * table in step.
 */
#include "config/Enums.h"

#include <array>
#include <iterator>

namespace {
// The table may be a temporary: the view is copied out of it and points at a string literal, which
// outlives the table.
template <class E, size_t N>
std::string_view NameOf(E v, const std::array<std::string_view, N>& names) {
    auto i = static_cast<int32_t>(v);
    // A value outside the table gives an empty view: 6 as a GAME_STATE, with its six names, fails
    // 6 < 6, and a negative value fails the first test.
    return i >= 0 && size_t(i) < N ? names[size_t(i)] : std::string_view{};
}

// Spelled exactly as the enumerators are, Scream_Posion and Poision included, since a parse
// matches letter for letter.
constexpr std::array<std::string_view, 19> kSoundNames{
    "Explosion", "stringRelease", "arrowSwoosh",   "dead",        "Click",
    "bg",        "Recovery",      "MainMenu",      "GameOver",    "Dispear",
    "CoinDrop",  "Scream_Fire",   "Scream_Posion", "Freeze",      "Fire",
    "Poision",   "IceCrash",      "SpearAttack1",  "SpearAttack2"};
// Limit holds place 3 between the counters, which keeps NumberKillEnemy at 4 and the names after
// it at their values.
constexpr std::array<std::string_view, 10> kPropertyNames{
    "NumberKillArcher", "NumberKillRunner",   "NumberKillMagic",  "Limit",
    "NumberKillEnemy",  "PlaySeconds",        "OwnedSpearFreeze", "OwnedSpearFire",
    "OwnedSpearPoison", "OwnedSpearExplosion"};

constexpr std::array<std::string_view, 3> kActivationNames{"GreaterThan", "LessThan", "Equals"};

// Compares whole names, case included, from the front. When nothing matches, out keeps what the
// caller had in it, so the result must be checked before out is used.
template <class E, size_t N>
bool ParseName(std::string_view name, const std::array<std::string_view, N>& names, E& out) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) {
            // The position is the value: "Freeze" stands at index 13 of the sounds, so it becomes
            // SoundType::Freeze.
            out = E(int32_t(i));
            return true;
        }
    return false;
}
}  // namespace

std::string_view EnumName(GAME_STATE v) {
    return NameOf(
        v, std::array<std::string_view, 6>{"PLAYING", "PAUSE", "LOSE", "WIN", "TUTORIAL", "IDLE"});
}
std::string_view EnumName(GameMode v) {
    return NameOf(v, std::array<std::string_view, 3>{"OnePlayer", "TwoPlayer", "Multi"});
}
std::string_view EnumName(TYPE_ENEMY v) {
    return NameOf(v, std::array<std::string_view, 4>{"ARCHER", "TANKER", "MAGIC", "LIMIT"});
}
std::string_view EnumName(TYPE_ARROW v) {
    return NameOf(v, std::array<std::string_view, 6>{"Default", "Freeze", "Fire", "Explosion",
                                                     "Posion", "Null"});
}
std::string_view EnumName(ItemType v) {
    // ItemType starts at 1, so the first slot is filler that keeps Apple at 1 and Limit at 9.
    // Value 0, the default helmet of a Skin, reads that filler.
    return NameOf(v, std::array<std::string_view, 10>{"", "Apple", "ArmorHead1", "ArmorHead2",
                                                      "ArmorHead3", "ArmorHead4", "ArmorHead5",
                                                      "ArmorHead6", "Shield", "Limit"});
}
std::string_view EnumName(CHAR_STATE v) {
    return NameOf(v, std::array<std::string_view, 6>{"DEAD", "LAUCH_ARROW", "IDLE", "FIRE",
                                                     "FREEZE", "POSION"});
}
std::string_view EnumName(CHAR_TYPE v) {
    return NameOf(v, std::array<std::string_view, 2>{"PLAYER", "ENEMY"});
}
std::string_view EnumName(TYPE_COLLISION v) {
    // The last name is "NULL", without the underscore that the enumerator needs because NULL is a
    // macro.
    return NameOf(
        v, std::array<std::string_view, 19>{
               "HEAD", "LEFT_ARM", "LEFT_HAND", "LEFT_HAND1", "LEFT_FINGER", "RIGHT_ARM",
               "RIGHT_HAND", "RIGHT_HAND1", "RIGHT_FINGER", "BODY", "RIGHT_LEG", "RIGHT_LEG_BOT",
               "RIGHT_FOOT", "LEFT_LEG", "LEFT_LEG_BOT", "LEFT_FOOT", "HELMET", "SHAWLS", "NULL"});
}
std::string_view EnumName(BodyIndex v) {
    return NameOf(
        v, std::array<std::string_view, 14>{"Head", "LeftArm", "LeftHand", "RightArm", "RightHand",
                                            "Body", "LefLeg", "LeftLegBot", "FootLeft", "RightLeg",
                                            "RightLegBot", "FootRight", "Shawls", "Null"});
}
std::string_view EnumName(SoundType v) {
    return NameOf(v, kSoundNames);
}
std::string_view EnumName(LevelBonusType v) {
    // Gold and the four spears take 0 to 4, so the helmet of level n stands at n + 4:
    // Helmet_Level7 is at 11.
    return NameOf(v, std::array<std::string_view, 12>{
                         "Gold", "Spear_Fire", "Spear_Freeze", "Spear_Poision", "Spear_Explosion",
                         "Helmet_Level1", "Helmet_Level2", "Helmet_Level3", "Helmet_Level4",
                         "Helmet_Level5", "Helmet_Level6", "Helmet_Level7"});
}
std::string_view EnumName(PropertyType v) {
    return NameOf(v, kPropertyNames);
}
std::string_view EnumName(ActivationMode v) {
    return NameOf(v, kActivationNames);
}
std::string_view EnumName(ElementShopState v) {
    // Each highlighted state stands three places after its plain one: Lock is 0 and LockHighLight
    // is 3.
    return NameOf(v, std::array<std::string_view, 6>{"Lock", "UnLock", "Activated", "LockHighLight",
                                                     "UnLockHighLight", "ActivateHighLight"});
}
std::string_view EnumName(BowType v) {
    // Value 0 is declared first as Default, then as Bow2: its name is "Default".
    return NameOf(v, std::array<std::string_view, 5>{"Default", "Freeze_Bow", "Fire_Bow",
                                                     "Exploision_Bow", "Poision_Bow"});
}
std::string_view EnumName(SkinType v) {
    return NameOf(
        v, std::array<std::string_view, 6>{"Char1", "Char2", "Char3", "Char4", "Char5", "Char6"});
}
std::string_view EnumName(TouchState v) {
    return NameOf(v, std::array<std::string_view, 4>{"TouchUp", "TouchDown", "TouchMove", "Idle"});
}
std::string_view EnumName(TrapType v) {
    return NameOf(v, std::array<std::string_view, 1>{"Trap"});
}

bool ParseSoundType(std::string_view name, SoundType& out) {
    return ParseName(name, kSoundNames, out);
}
bool ParsePropertyType(std::string_view name, PropertyType& out) {
    return ParseName(name, kPropertyNames, out);
}
bool ParseActivationMode(std::string_view name, ActivationMode& out) {
    return ParseName(name, kActivationNames, out);
}
