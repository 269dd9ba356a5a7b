// Switches its object off after a set time, or calls back every time that time passes.
#pragma once

#include <functional>

#include "platform/Component.h"

class TimeToLive : public Component {
  public:
    float time = 1.f;
    bool isChildPool = false;  // belongs to the pool "Pool": returned when the time is up
    std::function<void()> callBack;

    void Init(std::function<void()> callback);
    void OnUpdate() override;

  private:
    float mTime = 0;
};
