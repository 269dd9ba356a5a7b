// What the shop sells, in display order, as read from assets/config/shop.json: skins, bows,
// helmets and spear packs with their prices, the best score a bow needs, the descriptions,
// each skin's own helmet, and the kind of the first in-game spear button. A plain record, so
// other modes (the duel) can read the skins and helmets without the shop.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "config/Enums.h"

struct ShopItemData {
    int value = 0;     // the item's value in its family's enumeration
    std::string type;  // its declared name: the stored key of its owned flag or count
    std::string name;  // the caption shown on the item
    std::string desc;  // the description box's text
    int price = 0;
    int scoreUnlock = 0;                // bows: the best score needed to buy
    ItemType helmetType = ItemType(0);  // skins: the helmet that comes with it (0: none)
};

struct ShopCatalogue {
    std::vector<ShopItemData> skins, bows, helmets, spearPacks;
    TYPE_ARROW spearButton0 = TYPE_ARROW::Default;
    float descriptionSeconds = 3;
    // The bow tab's words, with {name}, {price} and {score} filled in: the label of a bow the
    // best score does not reach yet, the message of a press on it, and the line under the buy
    // question.
    std::string lockedLabel = "BEST {score}";
    std::string lockedMessage = "A best score of {score} unlocks {name}";
    std::string buyLine = "{name} for {price} coins";

    // The catalogue from its file, read once; an empty one (and an error in the log) when
    // the file is missing or broken.
    static const ShopCatalogue& Get();
    // The entry of that value in a family, or null.
    static const ShopItemData* Find(const std::vector<ShopItemData>& family, int value);
};

// Reads a catalogue document. Entries with an unknown type, a repeated type or a negative
// price are left out with an error in the log; a document that is not an object yields
// nothing.
std::optional<ShopCatalogue> ReadShopCatalogue(const nlohmann::json& document);
