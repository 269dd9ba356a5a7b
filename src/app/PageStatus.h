// What the game shows, as a JSON text a browser page hands to scripts that drive it: the
// scene, the run's state and score, the buttons and switches on screen, whether a video
// covers them and, while a throw is possible, a press and pull that would send the spear
// where the nearest enemy dies of it. Screen points are pixels of the drawn frame, y down,
// like a touch.
#pragma once

#include <string>

class World;

std::string PageStatus(const World& world);
