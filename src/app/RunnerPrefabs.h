// The runner's prefab, "Runner": the ragdoll in the runner's grey (the boss's look and its
// frozen twins ready for a boss), a relay on each part that takes every touching
// projectile, the shield's place, the animation player and the health bar. Tuning lives in
// assets/prefabs/runner.json, the moves in assets/animations/runner_body.json.
#pragma once

void RegisterRunnerPrefabs();
