/*
 * Gives a world its sound object and fills the clip table from config/sounds.json, unless a
 * SoundManager instance already exists.
 */
#include "app/SoundPrefab.h"

#include <map>
#include <string>

#include "config/Enums.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "ui/SoundManager.h"

namespace {
// Clips are loaded once for the whole run (the engine context); every scene's copy of the
// service shares them.
std::vector<Sound> LoadClipTable() {
    struct Clips {
        std::map<std::string, std::shared_ptr<AudioClip>> byFile;
    };
    auto& cache = EngineContext::Current().kept.Get<Clips>().byFile;
    std::vector<Sound> table;
    for (const AssetJson& entry : AssetJson::Load("config/sounds.json")["clips"]) {
        SoundType type;
        std::string name = entry.value("type", "");
        // An unknown kind costs only its own entry; the rest of the table still loads.
        if (!ParseSoundType(name, type)) {
            Log::Warning("config/sounds.json: unknown sound kind '" + name + "'");
            continue;
        }
        std::string file = entry.value("file", "");
        // Entries naming the same file share one clip, and the first one's "stream" value decides
        // how it is loaded. A failed load leaves a null here, so the next request for that file
        // tries again.
        auto& clip = cache[file];
        if (!clip) clip = AudioClip::Load(Assets::Path(file), entry.value("stream", false));
        if (clip) table.push_back({type, clip});
    }
    return table;
}
}  // namespace

void AddSoundManager(World& world) {
    GameObject& o = world.CreateObject("SoundManager");
    auto& sound = o.AddComponent<SoundManager>();
    if (!SoundManager::Instance()) sound.mClips = LoadClipTable();
}
