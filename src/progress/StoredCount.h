// A count kept in the store under a prefix and its kind's name ("level_property_" for the
// level's goals, "property_" for the achievements), written through on every change.
#pragma once

#include <string>

#include "config/Enums.h"

class StoredCount {
  public:
    PropertyType type = PropertyType::NumberKillArcher;
    int value = 0;
    std::string description;  // a note for whoever sets up the list; the game never reads it
    bool autoSave = true;     // write through to the store on every change

    std::string GetSaveString() const;
    // The value in the store (not the one in memory).
    int GetValue() const;
    // Held within 0 … Counters::kMax, so a count at the top stays there.
    void AddValue(int add);
    void SaveValue() const;

  protected:
    StoredCount(const char* prefix, PropertyType kind, std::string note);
    void Keep(int newValue);  // in memory, and in the store when it writes through

  private:
    const char* prefix_;
};
