// What every play scene (single player and the duel) starts from: the kind of match it
// plays, the collision layers of play, the scenery, the two object pools, the sound service
// and analytics.
#pragma once

#include "config/Enums.h"

class World;

void AddPlayField(World& world, GameMode mode);
