// One running count the achievements test, kept in the store under "property_" + its kind's
// name. It only grows through SetValue; AddValue moves it either way.
#pragma once

#include <string>
#include <utility>

#include "config/Enums.h"

class Property {
  public:
    PropertyType type = PropertyType::NumberKillArcher;
    int value = 0;
    std::string description;  // a note for whoever sets up the list; the game never reads it
    bool autoSave = true;     // write through to the store on every change

    Property() = default;
    explicit Property(PropertyType kind, std::string note = {})
        : type(kind), description(std::move(note)) {}

    std::string GetSaveString() const;
    // The value in the store (not the one in memory).
    int GetValue() const;
    // A value below the current one is ignored.
    void SetValue(int newValue);
    void AddValue(int add);
    void SaveValue() const;
    void LoadValue();
};
