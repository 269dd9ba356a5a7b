// The hint shown on the first launch: how to aim and throw.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

class Tutorial : public Component {
  public:
    void Init() { gameObject().SetActive(true); }
    void DeActive() { gameObject().SetActive(false); }
};
