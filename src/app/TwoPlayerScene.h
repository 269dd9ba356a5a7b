#pragma once

// "TwoPlayer": two throwers duel on one screen, each on their own half, or one against the
// computer; first to 10 points.
void RegisterTwoPlayerScene();
