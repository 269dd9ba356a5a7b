// The achievements list and the unlock note of the single-player scene, from
// assets/ui/achievements.json, opened by the menu's ACHIEVEMENTS button.
#pragma once

class AchievementManager;
class GameObject;
class PanelAchievements;
class World;

// menuCanvas holds the single-player menu with its "BtnAchievements" button; the list has a
// row for each achievement of the scene's manager (the one kept from an earlier scene shows
// in them, with the same list).
PanelAchievements* BuildAchievementsUi(World& world, GameObject& menuCanvas,
                                       const AchievementManager& achievements);
