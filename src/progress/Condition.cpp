/*
 * Looks the watched count up in the achievement manager on each call and compares its value in
 * memory with the target; in GreaterThan mode with a target of 100, a count of 100 fails and 101
 * passes.
 */
#include "progress/Condition.h"

#include "progress/AchievementManager.h"

bool Condition::IsActive() const {
    AchievementManager* manager = AchievementManager::Instance();
    const Property* property = manager ? manager->GetProperty(type) : nullptr;
    if (!property) return false;
    const int value = property->value;
    switch (activationMode) {
        case ActivationMode::GreaterThan:
            return value > activationValue;
        case ActivationMode::LessThan:
            return value < activationValue;
        case ActivationMode::Equals:
            return value == activationValue;
    }
    return false;
}
