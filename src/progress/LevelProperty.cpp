#include "progress/LevelProperty.h"

#include "platform/Store.h"
#include "progress/LevelManager.h"

std::string LevelProperty::GetSaveString() const {
    return std::string(LevelManager::KEY_PREFIX_PROPERTY) + std::string(EnumName(type));
}

int LevelProperty::GetValue() const {
    return Prefs::GetInt(GetSaveString());
}

void LevelProperty::SetValue(int newValue) {
    value = newValue;
    if (autoSave) SaveValue();
}

void LevelProperty::AddValue(int add) {
    value += add;
    if (autoSave) SaveValue();
}

void LevelProperty::SaveValue() const {
    Prefs::SetInt(GetSaveString(), value);
}

void LevelProperty::LoadValue() {
    SetValue(GetValue());
}
