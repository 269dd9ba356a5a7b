// Prefabs of the archer and of the things it carries or that float in the arena: "Archers",
// "Apple", "ArmorHead1" … "ArmorHead6", "Shield" and "Star". Their tuning lives in
// assets/prefabs/archer.json and assets/prefabs/items.json.
#pragma once

struct Art;

void RegisterEnemyPrefabs();
// The archers' looks: normal and boss (index 0 and 1), and their frozen twins. The archers'
// frozen looks also fill the first two frozen skin slots when the player's skins have not
// filled them.
void FillArcherSkins(Art& art);
// How far in from the screen's right edge archers and caster stations stand.
float EnemyEdgeMargin();
