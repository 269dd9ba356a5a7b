/*
 * Looks up named values in one JSON file, loaded at the first lookup and held until the program
 * ends. Get and GetNumber share one set of reported keys, so a missing key is logged once
 * whichever of them asked. The page addresses are made by filling one setting into another.
 */
#include "config/Settings.h"

#include <set>

#include "platform/AssetJson.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"

namespace {
const AssetJson& All() {
    static const AssetJson settings = AssetJson::Load("config/settings.json");
    return settings;
}

// Each missing setting is reported once in a run.
std::set<std::string, std::less<>>& Warned() {
    struct Missing {
        std::set<std::string, std::less<>> keys;
    };
    return EngineContext::Current().kept.Get<Missing>().keys;
}

// "{id}" in an address template stands for the setting's value.
std::string Fill(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    // Only the first mark is replaced, and 4 is the length of "{id}": "a{id}b" with "x" gives
    // "axb". A pattern without the mark comes back unchanged.
    if (size_t at = out.find("{id}"); at != std::string::npos) out.replace(at, 4, value);
    return out;
}
}  // namespace

namespace Settings {
std::string Get(std::string_view key) {
    if (All().contains(key)) return All().value(key, std::string());
    // insert reports true only for a key not yet in the set, which limits the warning to the first
    // miss.
    if (Warned().insert(std::string(key)).second)
        Log::Warning("Setting '" + std::string(key) + "' is missing from config/settings.json");
    return "";
}

double GetNumber(std::string_view key, double fallback, double low, double high) {
    if (All().contains(key)) return All().value(key, fallback, low, high);
    if (Warned().insert(std::string(key)).second)
        Log::Warning("Setting '" + std::string(key) + "' is missing from config/settings.json");
    return fallback;
}

std::string StorePageAddress() {
    return Fill(Get("storePageAddress"), Get("PRODUCT_ID_ANDROID"));
}

std::string DeveloperPageAddress() {
    return Fill(Get("developerPageAddress"), Get("ANDROID_DEVELOPER"));
}
}  // namespace Settings
