// Makes the previews of the screen-wide pictures again, after their drawings change:
//   previews [ASSETS]
// writes ASSETS/sprites/previews/<sprite>-<hash>.png for every sprite PicturePreview lists (in
// the game's own assets by default) and removes the previews of older drawings.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Graphics.h"
#include "platform/PicturePreview.h"

namespace fs = std::filesystem;

namespace {
std::string ReadSvg(const Sprite& sprite) {
    std::ifstream in(Assets::Path("sprites/" + sprite.file + ".svg"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) Assets::SetDir(argv[1]);
    std::set<fs::path> made;
    int failures = 0;
    for (const Sprite* sprite : PicturePreview::Listed()) {
        const fs::path file = Assets::Path(PicturePreview::File(*sprite, ReadSvg(*sprite)));
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (!Engine::SavePreview(*sprite, file.string())) {
            std::fprintf(stderr, "cannot make %s\n", file.c_str());
            ++failures;
            continue;
        }
        made.insert(file);
        std::printf("%s\n", file.c_str());
    }
    std::error_code ec;
    for (fs::recursive_directory_iterator it(Assets::Path("sprites/previews"), ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && !made.count(it->path())) fs::remove(it->path(), ec);
    return failures ? 1 : 0;
}
