// Registers every scene and prefab of the game with the engine.
#pragma once

void RegisterGameContent();
