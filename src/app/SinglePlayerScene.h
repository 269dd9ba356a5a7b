#pragma once

// "SinglePlayer": the thrower on the left, enemies from the right, levels, score and coins.
void RegisterSinglePlayerScene();
