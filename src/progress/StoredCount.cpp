/*
 * Builds the save key from prefix and kind, and takes changes through Keep, which sets the count
 * in memory before writing it to the store if autoSave is on.
 */
#include "progress/StoredCount.h"

#include <utility>

#include "config/Counters.h"
#include "platform/Store.h"

StoredCount::StoredCount(const char* prefix, PropertyType kind, std::string note)
    : type(kind), description(std::move(note)), prefix_(prefix) {}

std::string StoredCount::GetSaveString() const {
    return std::string(prefix_) + std::string(EnumName(type));
}

int StoredCount::GetValue() const {
    return Prefs::GetInt(GetSaveString());
}

void StoredCount::Keep(int newValue) {
    value = newValue;
    if (autoSave) SaveValue();
}

// Adds to the count in memory, not to the stored one.
void StoredCount::AddValue(int add) {
    Keep(Counters::Add(value, add));
}

void StoredCount::SaveValue() const {
    Prefs::SetInt(GetSaveString(), value);
}
