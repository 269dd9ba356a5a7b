// One kill counter towards the current level's goals, kept in the store under
// "level_property_" + the counter kind's name.
#pragma once

#include <string>
#include <utility>

#include "config/Enums.h"

class LevelProperty {
  public:
    PropertyType type = PropertyType::NumberKillArcher;
    int value = 0;
    std::string description;  // a note for whoever sets up the scene; the game never reads it
    bool autoSave = true;     // write through to the store on every change

    LevelProperty() = default;
    explicit LevelProperty(PropertyType kind, std::string note = {})
        : type(kind), description(std::move(note)) {}

    std::string GetSaveString() const;
    // The value in the store (not the one in memory).
    int GetValue() const;
    void SetValue(int newValue);
    void AddValue(int add);
    void SaveValue() const;
    void LoadValue();
};
