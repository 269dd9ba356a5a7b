// Which kind of match a world plays. The scene states it when it lays out the field, and the
// rules that differ between single player and the duel (how a wound shows, whom an apple
// feeds, which spear kinds wear their picture in flight) read it here, never from which
// services happen to be plugged in. A world that states nothing (a test's bare field) plays
// by the single-player rules.
#pragma once

#include "config/Enums.h"
#include "platform/World.h"

class Mode {
  public:
    static GameMode Of(World& world) { return world.kept.Get<Stated>().mode; }
    static bool IsDuel(World& world) { return Of(world) == GameMode::TwoPlayer; }
    static void State(World& world, GameMode mode) { world.kept.Get<Stated>().mode = mode; }

  private:
    struct Stated {
        GameMode mode = GameMode::OnePlayer;
    };
};
