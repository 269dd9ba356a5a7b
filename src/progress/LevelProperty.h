// One kill counter towards the current level's goals, kept in the store under
// "level_property_" + the counter kind's name.
#pragma once

#include <string>

#include "progress/StoredCount.h"

class LevelProperty : public StoredCount {
  public:
    LevelProperty() : LevelProperty(PropertyType::NumberKillArcher) {}
    explicit LevelProperty(PropertyType kind, std::string note = {});

    void SetValue(int newValue) { Keep(newValue); }
    void LoadValue() { SetValue(GetValue()); }
};
