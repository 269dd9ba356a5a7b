/*
 * Sorts what is wrong with a catalogue by how far it reaches: a bad shape gives nullopt for the
 * whole document, an entry that may not be offered is dropped, and a picture address that may not
 * be fetched is only blanked. An empty list is therefore a valid result, distinct from nullopt.
 */
#include "services/Catalogue.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/Address.h"

namespace {
using nlohmann::json;

bool Field(const json& entry, const char* key, std::string& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

void KeepFetchablePicture(std::string& address, bool fromNetwork) {
    if (fromNetwork ? !IsHttpAddress(address) : !IsPlainFileName(address)) address.clear();
}

bool IsOwnGame(const GamePromo& game, const CatalogueRules& rules) {
    // An unset own id must match nothing; without the empty test it would match every game that
    // lacks an id on that store.
    return (!rules.ownAndroidId.empty() && game.androidID == rules.ownAndroidId) ||
           (!rules.ownIosId.empty() && game.iosID == rules.ownIosId);
}
}  // namespace

bool IsPackageId(std::string_view id) {
    return !id.empty() && id.size() <= 150 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum((unsigned char)c) || c == '.' || c == '_';
    });
}

bool IsPlainFileName(std::string_view name) {
    // With no slash allowed and no leading dot, a name such as ".." cannot lead out of its folder.
    return !name.empty() && name.size() <= 128 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum((unsigned char)c) || c == '.' || c == '_' || c == '-';
           });
}

std::optional<std::vector<GamePromo>> ParseCatalogue(std::string_view content,
                                                     const CatalogueRules& rules) {
    // The false turns exceptions off: bad text yields a discarded value, tested next.
    const json doc = json::parse(content, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto games = doc.find("games");
    if (games == doc.end() || !games->is_array()) return std::nullopt;
    std::vector<GamePromo> kept;
    for (const json& entry : *games) {
        GamePromo game;
        if (!entry.is_object() || !Field(entry, "name", game.name) ||
            !Field(entry, "android_id", game.androidID) || !Field(entry, "ios_id", game.iosID) ||
            !Field(entry, "image_landscape", game.imageLandscapeURL) ||
            !Field(entry, "image_portrait", game.imagePortraitURL))
            return std::nullopt;
        if (IsOwnGame(game, rules)) continue;
        // An empty Android id passes, so a game found only on iOS is kept.
        if (game.IsAndroidAvailable() && !IsPackageId(game.androidID)) continue;
        KeepFetchablePicture(game.imageLandscapeURL, rules.fromNetwork);
        KeepFetchablePicture(game.imagePortraitURL, rules.fromNetwork);
        kept.push_back(std::move(game));
    }
    return kept;
}
