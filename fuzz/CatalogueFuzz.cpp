// libFuzzer target: the promotion catalogue reader takes any bytes without crashing, leaking
// or hanging, and what it keeps always obeys its rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Address.h"
#include "services/Catalogue.h"

namespace {
void Require(bool holds) {
    if (!holds) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    for (bool fromNetwork : {true, false}) {
        const CatalogueRules rules{"com.spearstudio.spearragdoll", "1700000001", fromNetwork};
        const auto games = ParseCatalogue(content, rules);
        if (!games) continue;
        for (const GamePromo& g : *games) {
            Require(g.androidID != rules.ownAndroidId && g.iosID != rules.ownIosId);
            Require(!g.IsAndroidAvailable() || IsPackageId(g.androidID));
            for (const std::string& picture : {g.imageLandscapeURL, g.imagePortraitURL})
                Require(picture.empty() ||
                        (fromNetwork ? IsHttpAddress(picture) : IsPlainFileName(picture)));
        }
    }
    return 0;
}
