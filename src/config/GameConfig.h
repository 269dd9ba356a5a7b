// The game's shared vocabulary: tuning constants, pool and object names, stored-key names,
// animation states and texts. Several of these strings are stored keys or the names of
// pooled objects, so they must stay letter for letter as they are.
#pragma once

#include "platform/Math.h"

struct GameConfig {
    static constexpr float offsetDispear = 0.5f;
    // Interstitials::Pacing also has 180 seconds as its default, but neither number is derived
    // from the other, so changing one leaves the other as it is.
    static constexpr float timePlay = 180.0f;
    static constexpr float timeEffect = 1.0f;
    static constexpr float timeFreeze = 3.0f;
    static constexpr float timeMagicBossShot = 3.0f;
    static constexpr float timeMagicDelayMin = 2.0f;
    static constexpr float timeFreezePlayer = 1.0f;
    static constexpr float timeInitStar = 20.0f;
    static constexpr float arrowStartX = 0.58f;
    static constexpr float timeAIShoot = 4.0f;
    // With limitRightX this spans 10 units, from -2 to 8. On the starting 16:9 field of
    // config/Field.h, whose right edge is at x = 8.889, the right limit lies 0.889 inside the
    // view.
    static constexpr float limitLeftX = -2.0f;
    static constexpr float limitRightX = 8.0f;
    static constexpr float timeHold = 0.5f;
    static constexpr float spacePoint = 0.2f;
    static constexpr int LayerBody = 8;
    static constexpr int LayerArrow = 10;
    static constexpr int MinValueBonus = 10;
    static constexpr int MaxValueBonus = 50;
    // Ragdoll::MakeHinge converts this to float and gives it to each joint it makes as the break
    // force, so a hinge made again after a tear breaks at the same force as the first one.
    static constexpr int HingeForceBreak = 8000;
    static constexpr int health = 4;
    static constexpr int HPEnemy = 2;
    static constexpr int BossHealMax = 5;
    static constexpr int HashValueLevel = 10;
    static constexpr int MaxEnemyPerLevel = 3;
    static constexpr int LevelInitMagic = 2;
    static constexpr int LevelInitTanker = 1;
    static constexpr int NumberObjectLine = 60;

    // The vectors are inline const objects, not constexpr ones: the program holds a single copy of
    // each however many files include this header, and they cannot be used where a compile-time
    // constant is required.
    static inline const Vec3 rotEnemy{0, 0, 90};
    static inline const Vec3 rotPlayer{0, 0, 0};
    static inline const Vec3 forceExplosion{50, 50, 0};

    // These are plain character pointers, so == between two of them compares addresses, not
    // letters. Compare the text through std::string or std::string_view.
    static constexpr const char* TEXT_TAG_ARROW = "arrow";
    static constexpr const char* TextScore = "Score : ";
    static constexpr const char* TextBestScore = "Best : ";
    static constexpr const char* TextCoin = "Coin";
    static constexpr const char* TextBuy = "Do You Want To Buy?";
    static constexpr const char* TextArchers = "Archers";
    static constexpr const char* TextKill = "TextCoin";
    static constexpr const char* TextLand = "Land";
    static constexpr const char* TextArrow = "Arrow";
    static constexpr const char* TextSpear = "Spear";
    static constexpr const char* TextSpearTwoPlayer = "SpearTwoPlayer";
    static constexpr const char* TextArrow2Player = "ArrowTwoPlayer";
    // The constant says Tanker, as TYPE_ENEMY does, while its text is "Runner", the word used in
    // PropertyType::NumberKillRunner. Search for both words when changing anything about it.
    static constexpr const char* TextTanker = "Runner";
    static constexpr const char* TextApple = "Apple";
    // This text is also the common beginning of the ItemType names ArmorHead1 to ArmorHead6, so an
    // exact comparison with one of those names fails.
    static constexpr const char* TextArmorHead = "ArmorHead";
    static constexpr const char* TextMagicBall = "MagicBall";
    static constexpr const char* TextMagicBallFreeze = "MagicFreeze";
    static constexpr const char* TextMagicBallPoision = "MagicPoision";
    static constexpr const char* TextMagic = "Magic";
    static constexpr const char* TextPool = "Pool";
    static constexpr const char* TextPoolText = "PoolText";
    static constexpr const char* TextTrap = "Trap";
    static constexpr const char* TextStar = "Star";
    static constexpr const char* ArrowSelect1 = "Arrow1";
    static constexpr const char* ArrowSelect2 = "Arrow2";
    // Not interchangeable with TextAnimAttack further down: this one reads "enemy3_attack", that
    // one "Attack".
    static constexpr const char* TextAttack = "enemy3_attack";
    static constexpr const char* TextAnimIdle = "enemy3_idle";
    static constexpr const char* TextEffExplosion = "ExplosionMagicBall";
    static constexpr const char* TextArmorUse = "ArmorUse";
    static constexpr const char* TextSkinUse = "SkinUse";
    static constexpr const char* TextBowUse = "Bow";
    // The duel: against the computer (1) or two people (0), and the computer's difficulty.
    static constexpr const char* TextDuelVsComputer = "DuelVsComputer";
    static constexpr const char* TextDuelDifficulty = "DuelDifficulty";
    static constexpr const char* TextAnimRun = "Run";
    static constexpr const char* TextAnimAttack = "Attack";
    static constexpr const char* TextAnimWalk = "Walk";
    static constexpr const char* TextAnimFreeze = "enemy2_freeze";
    static constexpr const char* TextRecovery = "PlayerRecover";
    static constexpr const char* TextGetItem = "GetItem";
    static constexpr const char* TextSound = "Sound";
    static constexpr const char* TextMusic = "Music";
    static constexpr const char* TextFirstTime = "Login";
    static constexpr const char* TextNotEnoughCoin = "NOT ENOUGH COIN";
    static constexpr const char* TextLevel = "Level";
    static constexpr const char* TextPoint = "PointObject";
};
