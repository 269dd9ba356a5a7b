// One running count the achievements test, kept in the store under "property_" + its kind's
// name. It only grows through SetValue; AddValue moves it either way.
#pragma once

#include <string>

#include "progress/StoredCount.h"

class Property : public StoredCount {
  public:
    Property() : Property(PropertyType::NumberKillArcher) {}
    explicit Property(PropertyType kind, std::string note = {});

    // A value below the current one is ignored.
    void SetValue(int newValue) {
        if (newValue >= value) Keep(newValue);
    }
    void LoadValue() { SetValue(GetValue()); }
};
