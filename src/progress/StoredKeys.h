// Every key the game reads from the save, for checking keys that come from outside
// (the command line) against them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace StoredKeys {
// The keys spelled out in full; prefixed families ("achievement_…", "claim_…") are not listed.
const std::vector<std::string>& Known();
// True for a listed key or a key of a prefixed family.
bool IsKnown(std::string_view key);
// The listed key with the fewest letters to change, add or drop to reach key.
std::string Nearest(std::string_view key);
}  // namespace StoredKeys
