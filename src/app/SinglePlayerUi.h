#pragma once

class UIManager;
class World;

// The single-player scene's interface: every panel, wired to the switchboard and the game.
// Null (with an error in the log) when its layout cannot be read.
UIManager* BuildSinglePlayerUi(World& world);
