/*
 * Moves a caster's station from the taken list to the free one.
 */
#include "config/Run.h"

#include <algorithm>

void RunView::RestoreMagicPos(GameObject* position) {
    arrayPositionMagic.push_back(position);
    std::erase(arrPosMagicUse, position);
}
