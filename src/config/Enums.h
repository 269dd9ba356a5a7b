// The enumerations shared across the game. Values are 32-bit signed integers; their names
// are used as stored keys and as names of pooled objects, so every name is binding.
#pragma once

#include <cstdint>
#include <string_view>

enum class GAME_STATE : int32_t {
    PLAYING = 0,
    PAUSE = 1,
    LOSE = 2,
    WIN = 3,
    TUTORIAL = 4,
    IDLE = 5
};
enum class GameMode : int32_t { OnePlayer = 0, TwoPlayer = 1, Multi = 2 };
enum class TYPE_ENEMY : int32_t { ARCHER = 0, TANKER = 1, MAGIC = 2, LIMIT = 3 };
enum class TYPE_ARROW : int32_t {
    Default = 0,
    Freeze = 1,
    Fire = 2,
    Explosion = 3,
    Posion = 4,
    Null = 5
};
enum class ItemType : int32_t {
    Apple = 1,
    ArmorHead1 = 2,
    ArmorHead2 = 3,
    ArmorHead3 = 4,
    ArmorHead4 = 5,
    ArmorHead5 = 6,
    ArmorHead6 = 7,
    Shield = 8,
    Limit = 9
};
constexpr bool IsHelmet(ItemType type) {
    return type >= ItemType::ArmorHead1 && type <= ItemType::ArmorHead6;
}
enum class CHAR_STATE : int32_t {
    DEAD = 0,
    LAUCH_ARROW = 1,
    IDLE = 2,
    FIRE = 3,
    FREEZE = 4,
    POSION = 5
};
enum class CHAR_TYPE : int32_t { PLAYER = 0, ENEMY = 1 };
enum class TYPE_COLLISION : int32_t {
    HEAD = 0,
    LEFT_ARM = 1,
    LEFT_HAND = 2,
    LEFT_HAND1 = 3,
    LEFT_FINGER = 4,
    RIGHT_ARM = 5,
    RIGHT_HAND = 6,
    RIGHT_HAND1 = 7,
    RIGHT_FINGER = 8,
    BODY = 9,
    RIGHT_LEG = 10,
    RIGHT_LEG_BOT = 11,
    RIGHT_FOOT = 12,
    LEFT_LEG = 13,
    LEFT_LEG_BOT = 14,
    LEFT_FOOT = 15,
    HELMET = 16,
    SHAWLS = 17,
    NULL_ = 18  // "NULL"
};
enum class BodyIndex : int32_t {
    Head = 0,
    LeftArm = 1,
    LeftHand = 2,
    RightArm = 3,
    RightHand = 4,
    Body = 5,
    LefLeg = 6,
    LeftLegBot = 7,
    FootLeft = 8,
    RightLeg = 9,
    RightLegBot = 10,
    FootRight = 11,
    Shawls = 12,
    Null = 13
};
enum class SoundType : int32_t {
    Explosion = 0,
    stringRelease = 1,
    arrowSwoosh = 2,
    dead = 3,
    Click = 4,
    bg = 5,
    Recovery = 6,
    MainMenu = 7,
    GameOver = 8,
    Dispear = 9,
    CoinDrop = 10,
    Scream_Fire = 11,
    Scream_Posion = 12,
    Freeze = 13,
    Fire = 14,
    Poision = 15,
    IceCrash = 16,
    SpearAttack1 = 17,
    SpearAttack2 = 18
};
enum class LevelBonusType : int32_t {
    Gold = 0,
    Spear_Fire = 1,
    Spear_Freeze = 2,
    Spear_Poision = 3,
    Spear_Explosion = 4,
    Helmet_Level1 = 5,
    Helmet_Level2 = 6,
    Helmet_Level3 = 7,
    Helmet_Level4 = 8,
    Helmet_Level5 = 9,
    Helmet_Level6 = 10,
    Helmet_Level7 = 11
};
// The level's three kill counters come first (Limit counts them); the achievements keep
// further running counts after them: every kill, seconds played, and the most spears of each
// special kind held at once.
enum class PropertyType : int32_t {
    NumberKillArcher = 0,
    NumberKillRunner = 1,
    NumberKillMagic = 2,
    Limit = 3,
    NumberKillEnemy = 4,
    PlaySeconds = 5,
    OwnedSpearFreeze = 6,
    OwnedSpearFire = 7,
    OwnedSpearPoison = 8,
    OwnedSpearExplosion = 9
};
enum class ActivationMode : int32_t { GreaterThan = 0, LessThan = 1, Equals = 2 };
enum class ElementShopState : int32_t {
    Lock = 0,
    UnLock = 1,
    Activated = 2,
    LockHighLight = 3,
    UnLockHighLight = 4,
    ActivateHighLight = 5
};
// Bow2 is a second name for the default bow; the stored key is always "Default".
enum class BowType : int32_t {
    Default = 0,
    Bow2 = 0,
    Freeze_Bow = 1,
    Fire_Bow = 2,
    Exploision_Bow = 3,
    Poision_Bow = 4
};
enum class SkinType : int32_t { Char1 = 0, Char2 = 1, Char3 = 2, Char4 = 3, Char5 = 4, Char6 = 5 };
enum class TouchState : int32_t { TouchUp = 0, TouchDown = 1, TouchMove = 2, Idle = 3 };
enum class TrapType : int32_t { Trap = 0 };

// The declared name of a value ("" for a value the enumeration does not have). Where two
// names share a value, the first declared one is given.
std::string_view EnumName(GAME_STATE v);
std::string_view EnumName(GameMode v);
std::string_view EnumName(TYPE_ENEMY v);
std::string_view EnumName(TYPE_ARROW v);
std::string_view EnumName(ItemType v);
std::string_view EnumName(CHAR_STATE v);
std::string_view EnumName(CHAR_TYPE v);
std::string_view EnumName(TYPE_COLLISION v);
std::string_view EnumName(BodyIndex v);
std::string_view EnumName(SoundType v);
std::string_view EnumName(LevelBonusType v);
std::string_view EnumName(PropertyType v);
std::string_view EnumName(ActivationMode v);
std::string_view EnumName(ElementShopState v);
std::string_view EnumName(BowType v);
std::string_view EnumName(SkinType v);
std::string_view EnumName(TouchState v);
std::string_view EnumName(TrapType v);

// The value with this declared name; false when there is none.
bool ParseSoundType(std::string_view name, SoundType& out);
bool ParsePropertyType(std::string_view name, PropertyType& out);
bool ParseActivationMode(std::string_view name, ActivationMode& out);
