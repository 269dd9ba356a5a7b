// Prefabs of the magic caster and its balls: "Magic", "MagicBall" (exploding),
// "MagicFreeze", "MagicPoision" and the burst a ball leaves when shot down,
// "ExplosionMagicBall". Their tuning and the casters' stations live in
// assets/prefabs/caster.json.
#pragma once

class GameManager;
class World;

void RegisterCasterPrefabs();
// The stations casters stand and teleport between, all free: one more than the most casters
// alive at once, so a dodge always finds somewhere to go.
void AddCasterStations(World& world, GameManager& gm);
