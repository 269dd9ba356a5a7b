/*
 * Turns config/shop.json into the record the shop reads its goods and texts from. Get loads the
 * file on its first call and passes it to ReadShopCatalogue, which reads each family through
 * ReadFamily and keeps the defaults for settings that are missing or unusable. SayHelmetHits then
 * completes the helmet descriptions from a second file. After that the catalogue is constant, so
 * pointers that Find returns into it stay valid.
 */
#include "shop/ShopCatalogue.h"

#include <algorithm>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace {
using nlohmann::json;

// The value of the enumeration whose declared name is `name`, among values 0..last.
template <class E>
std::optional<int> ValueNamed(const std::string& name, int first, int last) {
    // Both ends count, and a name outside the range is not found even if the enumeration has it:
    // only ArmorHead1 to ArmorHead6 pass as helmets.
    for (int v = first; v <= last; ++v)
        if (EnumName(E(v)) == name) return v;
    return std::nullopt;
}

// The fallback also covers a value of the wrong kind: a price written as "20" or 20.5 counts as
// missing.
int IntAt(const json& j, const char* key, int fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string TextAt(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

// Reads one family in file order, which becomes the display order. A bad entry costs only itself,
// and a missing list leaves the family empty.
template <class E>
std::vector<ShopItemData> ReadFamily(const json& doc, const char* family, int first, int last) {
    std::vector<ShopItemData> items;
    auto list = doc.find(family);
    if (list == doc.end() || !list->is_array()) {
        Log::Error(std::string("The shop catalogue has no list of ") + family);
        return items;
    }
    for (const json& entry : *list) {
        if (!entry.is_object()) continue;
        ShopItemData item;
        item.type = TextAt(entry, "type");
        const std::optional<int> value = ValueNamed<E>(item.type, first, last);
        // The -1 makes a missing price fail the check below, while a price of 0 passes.
        item.price = IntAt(entry, "price", -1);
        // Only accepted entries are compared, so one left out for its price does not block a later
        // entry of the same type.
        const bool repeated = std::any_of(
            items.begin(), items.end(), [&](const ShopItemData& i) { return i.type == item.type; });
        if (!value || repeated || item.price < 0) {
            Log::Error(std::string("Shop catalogue: ") + family + " entry '" + item.type +
                       "' is unknown, repeated or has no price; left out");
            continue;
        }
        item.value = *value;
        item.name = TextAt(entry, "name");
        item.desc = TextAt(entry, "desc");
        item.scoreUnlock = std::max(0, IntAt(entry, "scoreUnlock", 0));
        auto helmet = entry.find("helmet");
        // An unknown helmet name gives 0, no helmet, and the skin itself is still kept.
        if (helmet != entry.end() && helmet->is_string())
            item.helmetType =
                ItemType(ValueNamed<ItemType>(helmet->get<std::string>(), int(ItemType::ArmorHead1),
                                              int(ItemType::ArmorHead6))
                             .value_or(0));
        items.push_back(item);
    }
    return items;
}
}  // namespace

// Only a document that is not an object fails as a whole; anything less leaves an empty family or
// a default.
std::optional<ShopCatalogue> ReadShopCatalogue(const json& doc) {
    if (!doc.is_object()) return std::nullopt;
    ShopCatalogue c;
    c.skins = ReadFamily<SkinType>(doc, "skins", int(SkinType::Char1), int(SkinType::Char6));
    c.bows = ReadFamily<BowType>(doc, "bows", int(BowType::Default), int(BowType::Poision_Bow));
    c.helmets =
        ReadFamily<ItemType>(doc, "helmets", int(ItemType::ArmorHead1), int(ItemType::ArmorHead6));
    c.spearPacks =
        ReadFamily<TYPE_ARROW>(doc, "spearPacks", int(TYPE_ARROW::Freeze), int(TYPE_ARROW::Posion));
    c.spearButton0 =
        TYPE_ARROW(ValueNamed<TYPE_ARROW>(TextAt(doc, "spearButton0"), int(TYPE_ARROW::Default),
                                          int(TYPE_ARROW::Posion))
                       .value_or(0));
    // Zero, a negative number or text here keeps the default of 3 seconds.
    auto seconds = doc.find("descriptionSeconds");
    if (seconds != doc.end() && seconds->is_number() && seconds->get<float>() > 0)
        c.descriptionSeconds = seconds->get<float>();
    // Each label is replaced on its own, and an empty string counts as not given, so a label never
    // ends up blank.
    if (auto texts = doc.find("texts"); texts != doc.end() && texts->is_object())
        for (auto [key, text] : {std::pair{"lockedLabel", &c.lockedLabel},
                                 {"lockedMessage", &c.lockedMessage},
                                 {"buyLine", &c.buyLine}})
            if (const std::string given = TextAt(*texts, key); !given.empty()) *text = given;
    return c;
}

namespace {
// A helmet's "{hits}" is the count the worn helmet takes, as assets/prefabs/items.json has it.
void SayHelmetHits(std::vector<ShopItemData>& helmets) {
    // Without this file, or without the helmet's entry in it, the count falls back to 1.
    const std::optional<json> items = Assets::LoadJson("prefabs/items.json");
    for (ShopItemData& helmet : helmets) {
        const size_t at = helmet.desc.find("{hits}");
        if (at == std::string::npos) continue;
        auto item = items ? items->find(helmet.type) : json::const_iterator{};
        const int hits = items && item != items->end() ? IntAt(*item, "numberAttack", 1) : 1;
        // The 6 is the length of "{hits}". The word comes with the number: a numberAttack of 3
        // writes "3 hits", and 1 writes "1 hit".
        helmet.desc.replace(at, 6, std::to_string(hits) + (hits == 1 ? " hit" : " hits"));
    }
}
}  // namespace

const ShopCatalogue& ShopCatalogue::Get() {
    // Built once, so a change to the file shows only after a restart. A failed read is not tried
    // again: the empty catalogue stays.
    static const ShopCatalogue catalogue = [] {
        const std::optional<json> doc = Assets::LoadJson("config/shop.json");
        std::optional<ShopCatalogue> read = doc ? ReadShopCatalogue(*doc) : std::nullopt;
        if (!read) Log::Error("Cannot read the shop catalogue config/shop.json");
        ShopCatalogue c = read.value_or(ShopCatalogue{});
        SayHelmetHits(c.helmets);
        return c;
    }();
    return catalogue;
}

// The pointer leads into the given vector and lasts only as long as that vector is unchanged.
const ShopItemData* ShopCatalogue::Find(const std::vector<ShopItemData>& family, int value) {
    auto it = std::find_if(family.begin(), family.end(),
                           [value](const ShopItemData& i) { return i.value == value; });
    return it == family.end() ? nullptr : &*it;
}
