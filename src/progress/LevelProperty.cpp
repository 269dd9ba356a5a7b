/*
 * Gives level counters their own key prefix, which keeps them apart from the achievement counts of
 * the same kind.
 */
#include "progress/LevelProperty.h"

#include <utility>

#include "progress/LevelManager.h"

LevelProperty::LevelProperty(PropertyType kind, std::string note)
    : StoredCount(LevelManager::KEY_PREFIX_PROPERTY, kind, std::move(note)) {}
