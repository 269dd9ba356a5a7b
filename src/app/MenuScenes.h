#pragma once

// The title scene "MainMenu".
void RegisterMenuScenes();
