// What every play scene (single player and the duel) starts from: the collision layers of
// play, the scenery, the two object pools, the sound service and analytics.
#pragma once

class World;

void AddPlayField(World& world);
