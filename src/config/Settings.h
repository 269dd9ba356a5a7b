// The values the game's makers supply in assets/config/settings.json: store and social
// addresses, ad and analytics ids. Web addresses are only ever built from these.
#pragma once

#include <string>
#include <string_view>

namespace Settings {
// The setting as text, or "" (with a warning once) when it is missing.
std::string Get(std::string_view key);
// A number setting within [low, high], or the fallback (with a warning once) when it is
// missing, not a number or outside.
double GetNumber(std::string_view key, double fallback, double low, double high);
// The app's page in the store (rating, "rate us"), from PRODUCT_ID_ANDROID.
std::string StorePageAddress();
// The store's list of the maker's games, from ANDROID_DEVELOPER.
std::string DeveloperPageAddress();
}  // namespace Settings
