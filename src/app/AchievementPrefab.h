// The achievement service of a scene, its counts and achievements read from
// assets/config/achievements.json.
#pragma once

class AchievementManager;
class AssetJson;
class World;

AchievementManager& AddAchievementManager(World& world);
// The counts and achievements of such a file; a broken entry is reported in the log with its
// place and left out, and the rest still counts.
void FillAchievements(AchievementManager& manager, const AssetJson& file);
