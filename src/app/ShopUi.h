#pragma once

class GameObject;
class ShopControl;

// The shop built into the single-player interface from assets/ui/shop.json and the catalogue,
// wired to the session through its port. Null (with an error in the log) when its layout
// cannot be read.
ShopControl* BuildShopUi(GameObject& canvas);
