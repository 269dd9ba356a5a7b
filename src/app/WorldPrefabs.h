// Prefabs of the things in play: ground tiles, spears and arrows, floating texts. Their
// tuning lives in assets/prefabs/.
#pragma once

#include <string>
#include <vector>

class GameManager;
struct Sprite;

void RegisterWorldPrefabs();
// The session's projectile picture tables, by kind + 1.
void FillProjectileTables(GameManager& gm);
// The three scenery pictures of each theme.
std::vector<const Sprite*> ThemeSprites(const char* layer);
