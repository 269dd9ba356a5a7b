#include "progress/Property.h"

#include "platform/Store.h"
#include "progress/AchievementManager.h"

std::string Property::GetSaveString() const {
    return std::string(AchievementManager::KEY_PREFIX_PROPERTY) + std::string(EnumName(type));
}

int Property::GetValue() const {
    return Prefs::GetInt(GetSaveString());
}

void Property::SetValue(int newValue) {
    if (newValue < value) return;
    value = newValue;
    if (autoSave) SaveValue();
}

void Property::AddValue(int add) {
    value += add;
    if (autoSave) SaveValue();
}

void Property::SaveValue() const {
    Prefs::SetInt(GetSaveString(), value);
}

void Property::LoadValue() {
    SetValue(GetValue());
}
