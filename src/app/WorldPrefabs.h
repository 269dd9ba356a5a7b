// Prefabs of the things in play: ground tiles, spears and arrows, floating texts. Their
// tuning lives in assets/prefabs/.
#pragma once

#include <string>
#include <vector>

struct Art;
class World;
struct Sprite;

void RegisterWorldPrefabs();
// The projectile picture tables, by kind + 1, and the spear buttons' icons.
void FillProjectileTables(Art& art);
// The three scenery pictures of each theme.
std::vector<const Sprite*> ThemeSprites(const char* layer);
// Sky, trees and ground of a random theme, and the camera fitted to them (built before
// anything that reads the screen bounds).
void AddScenery(World& world);
