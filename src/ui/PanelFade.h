// The way every panel shows and hides itself: the motion helpers of the panel's own object
// and of chosen child levels all start in the same frame. Fading out, the panel's own helper
// switches the panel off when its move ends (which hides the children with it).
#pragma once

#include "ui/UIObjectMove.h"

class GameObject;

enum PanelLevel {
    kPanelSelf = 1,
    kPanelChildren = 2,            // the panel's direct children
    kPanelFirstChildChildren = 4,  // the children of the panel's first child
};

// Both return the last helper they started (null when none was found).
UIObjectMove* PanelFadeIn(GameObject& panel, int levels);
UIObjectMove* PanelFadeOut(GameObject& panel, int levels, FadeInCallBack action = {});
