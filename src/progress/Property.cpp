/*
 * Gives achievement counts their own key prefix, so resetting a level's counters leaves them
 * untouched.
 */
#include "progress/Property.h"

#include <utility>

#include "progress/AchievementManager.h"

Property::Property(PropertyType kind, std::string note)
    : StoredCount(AchievementManager::KEY_PREFIX_PROPERTY, kind, std::move(note)) {}
