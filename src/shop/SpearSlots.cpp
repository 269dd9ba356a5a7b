/*
 * The slots live in Prefs and are read afresh on each call, so nothing here is cached. Offer,
 * Refill and Put skip a kind that already has a slot, so none of them puts it on a second button.
 * Only Put can push out a kind that still has spears.
 */
#include "shop/SpearSlots.h"

#include <string>

#include "config/GameConfig.h"
#include "platform/Store.h"
#include "shop/ShopCatalogue.h"

namespace SpearSlots {
namespace {
const char* const kKeys[kCount] = {GameConfig::ArrowSelect1, GameConfig::ArrowSelect2};

bool Special(TYPE_ARROW kind) {
    return kind != TYPE_ARROW::Default && kind != TYPE_ARROW::Null;
}

// Empty, plain, or its spears are gone.
bool Free(int slot) {
    const TYPE_ARROW kind = KindOn(slot);
    return !Special(kind) || Left(kind) <= 0;
}

bool PutOnFree(TYPE_ARROW kind) {
    for (int slot = 0; slot < kCount; ++slot)
        if (Free(slot)) {
            Prefs::SetInt(kKeys[slot], int(kind));
            return true;
        }
    return false;
}
}  // namespace

TYPE_ARROW KindOn(int slot) {
    return TYPE_ARROW(Prefs::GetInt(kKeys[slot]));
}

int SlotOf(TYPE_ARROW kind) {
    for (int slot = 0; slot < kCount; ++slot)
        if (KindOn(slot) == kind) return slot;
    return -1;
}

int Left(TYPE_ARROW kind) {
    return Special(kind) ? Prefs::GetInt(std::string(EnumName(kind))) : 0;
}

void Offer(TYPE_ARROW kind) {
    if (Special(kind) && SlotOf(kind) < 0) PutOnFree(kind);
}

void Refill() {
    for (const ShopItemData& pack : ShopCatalogue::Get().spearPacks) {
        const auto kind = TYPE_ARROW(pack.value);
        // When PutOnFree fails, no button is free for the later packs either, so the loop ends.
        if (Left(kind) > 0 && SlotOf(kind) < 0 && !PutOnFree(kind)) return;
    }
}

void Put(TYPE_ARROW kind) {
    if (!Special(kind) || SlotOf(kind) >= 0 || PutOnFree(kind)) return;
    Prefs::Batch shift;
    // Going upwards reads each slot before it is overwritten: A, B becomes B, B, then B, C once
    // the new kind C is stored last.
    for (int slot = 0; slot + 1 < kCount; ++slot) Prefs::SetInt(kKeys[slot], int(KindOn(slot + 1)));
    Prefs::SetInt(kKeys[kCount - 1], int(kind));
}

TYPE_ARROW PlainKind() {
    const auto bow = TYPE_ARROW(Prefs::GetInt(GameConfig::TextBowUse));
    // A stored Null also gives Default.
    return Special(bow) ? bow : TYPE_ARROW::Default;
}
}  // namespace SpearSlots
