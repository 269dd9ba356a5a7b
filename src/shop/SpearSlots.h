// Which special spear kinds ride the two in-game spear buttons (stored under "Arrow1" and
// "Arrow2"). A kind that still has spears leaves a button only by the player's own choice in
// the shop; a button that is empty or whose kind has run out takes the next kind waiting.
#pragma once

#include "config/Enums.h"

namespace SpearSlots {
constexpr int kCount = 2;

// The kind on a button (0 or 1), as stored.
TYPE_ARROW KindOn(int slot);
// The button a kind rides, or -1.
int SlotOf(TYPE_ARROW kind);
// Spears of that kind held.
int Left(TYPE_ARROW kind);
// A bought kind goes on an empty or spent button when there is one; otherwise it waits.
void Offer(TYPE_ARROW kind);
// Every empty or spent button takes the next kind with spears that waits, in the shop's order.
void Refill();
// The player puts a kind on a button: an empty or spent one, else the kind longest on a
// button makes room.
void Put(TYPE_ARROW kind);
// What the plain choice throws: the worn bow's own kind.
TYPE_ARROW PlainKind();
}  // namespace SpearSlots
