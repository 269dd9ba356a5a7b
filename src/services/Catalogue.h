// Reading the promotion catalogue, a JSON document from outside the game:
//   {"enable": ..., "games": [{"name": "...", "android_id": "...", "ios_id": "...",
//                              "image_landscape": "...", "image_portrait": "..."}, ...]}
// Anything else (not JSON, no "games" array, an entry without all five keys as strings) makes
// the whole document unusable. Entries of this game itself are left out, and so is an entry
// whose Android id is not a package id (letters, digits, '.' and '_'), since a store link is
// built from it. A picture address that may not be fetched is emptied: from a catalogue on the
// network only http and https addresses; from the catalogue shipped with the game only plain
// file names beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/GamePromo.h"

struct CatalogueRules {
    std::string ownAndroidId, ownIosId;
    bool fromNetwork = true;
};

std::optional<std::vector<GamePromo>> ParseCatalogue(std::string_view content,
                                                     const CatalogueRules& rules);
// Letters, digits, '.' and '_', at most 150 of them, not empty.
bool IsPackageId(std::string_view id);
// A file name of the shipped catalogue's folder: letters, digits, '.', '_' and '-', not
// starting with a dot.
bool IsPlainFileName(std::string_view name);
