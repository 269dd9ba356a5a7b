// The achievement service of a scene, its counts and achievements read from
// assets/config/achievements.json.
#pragma once

class AchievementManager;
class World;

// A broken entry in the file is logged and left out; the rest still counts.
AchievementManager& AddAchievementManager(World& world);
