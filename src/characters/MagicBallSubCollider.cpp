#include "characters/MagicBallSubCollider.h"

#include "characters/MagicBall.h"
#include "config/GameConfig.h"
#include "hits/CharacterCollider.h"
#include "platform/GameObject.h"

void MagicBallSubCollider::OnTriggerEnter(GameObject& other) {
    if (other.layer != GameConfig::LayerBody) return;
    mCharacter = other.GetComponent<CharacterCollider>();
    // The ball goes out at once, and the area with it: only the first part is touched.
    if (mCharacter && ball) ball->SubCollider(mCharacter->character);
}
