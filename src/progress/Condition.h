// One test on a running count of the achievement manager: greater than, less than or equal
// to a value.
#pragma once

#include "config/Enums.h"

class Condition {
  public:
    PropertyType type = PropertyType::NumberKillArcher;
    ActivationMode activationMode = ActivationMode::GreaterThan;
    int activationValue = 0;

    // False when the manager is missing or keeps no count of this kind.
    bool IsActive() const;
};
