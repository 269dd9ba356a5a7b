/*
 * Judges and describes one level goal, looking its counter up in the level manager afresh for each
 * test and progress text, so both follow the count in memory.
 */
#include "progress/ConditionLevel.h"

#include "progress/LevelManager.h"

namespace {

const LevelProperty* FindCounter(PropertyType type) {
    LevelManager* manager = LevelManager::Instance();
    return manager ? manager->GetProperty(type) : nullptr;
}

}  // namespace

bool ConditionLevel::IsActive() const {
    const LevelProperty* counter = FindCounter(type);
    if (!counter) return false;
    switch (activationMode) {
        // GreaterThan includes the target here, unlike in Condition: with a target of 5, a count
        // of 5 already meets the goal.
        case ActivationMode::GreaterThan:
        case ActivationMode::Equals:
            return counter->value >= activationValue;
        case ActivationMode::LessThan:
            return counter->value < activationValue;
    }
    return false;
}

std::string ConditionLevel::getDescription() const {
    switch (type) {
        case PropertyType::NumberKillArcher:
            return "Kill archer";
        case PropertyType::NumberKillRunner:
            return "Kill Tanker";
        case PropertyType::NumberKillMagic:
            return "Kill Magic";
        default:
            return "Finish";
    }
}

std::string ConditionLevel::getProgressProp() const {
    const LevelProperty* counter = FindCounter(type);
    // A missing manager or counter shows as 0, in line with IsActive, which treats such a goal as
    // unmet.
    int current = counter ? counter->value : 0;
    return "<color=#00ff00ff>" + std::to_string(current) + "</color>/<color=#ff0000ff>" +
           std::to_string(activationValue) + "</color>";
}
