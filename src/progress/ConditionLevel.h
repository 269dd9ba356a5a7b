// One goal of a level: kill so many enemies of one kind.
#pragma once

#include <string>

#include "config/Enums.h"

class ConditionLevel {
  public:
    PropertyType type = PropertyType::NumberKillArcher;  // the kill counter the goal watches
    ActivationMode activationMode = ActivationMode::GreaterThan;
    int activationValue = 0;  // the target count
    std::string txtDescription;

    // True when the watched counter has reached the target (or, in LessThan mode, is still
    // below it). A goal whose counter is missing is never met.
    bool IsActive() const;
    // "Kill archer", "Kill Tanker", "Kill Magic", or "Finish" for anything else.
    std::string getDescription() const;
    // The current count in green, a slash and the target in red, in label colour markup.
    std::string getProgressProp() const;
};
