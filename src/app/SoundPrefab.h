// The sound service as the scenes place it: clips from assets/config/sounds.json.
#pragma once

class World;

void AddSoundManager(World& world);
