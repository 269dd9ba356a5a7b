#pragma once

// The title scene "MainMenu" and the "TwoPlayer" scene.
void RegisterMenuScenes();
