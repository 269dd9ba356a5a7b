// The layers of src/ as src/layers.txt writes them down, checked against every include the
// sources make: a folder includes only its own layer and the layers below it, and only the
// engine includes the libraries it wraps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layers {
    std::map<std::string, std::string> layerOf;           // folder -> layer
    std::map<std::string, std::set<std::string>> usable;  // layer -> itself and all below
    std::vector<std::string> errors;                      // faults of the list itself
};

// Reads "name folders... [: layers below]" lines; a layer may name only layers listed
// above it, which keeps the graph free of cycles.
Layers ParseLayers(std::istream& in) {
    Layers layers;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        std::istringstream head(line.substr(0, colon));
        std::string name, word;
        head >> name;
        std::set<std::string>& usable = layers.usable[name];
        usable.insert(name);
        while (head >> word) layers.layerOf[word] = name;
        if (colon == std::string::npos) continue;
        std::istringstream below(line.substr(colon + 1));
        while (below >> word) {
            auto found = layers.usable.find(word);
            if (found == layers.usable.end() || word == name) {
                layers.errors.push_back(name + " uses " + word + ", which is not listed above it");
                continue;
            }
            usable.insert(found->second.begin(), found->second.end());
        }
    }
    return layers;
}

Layers ParseLayers(const std::string& text) {
    std::istringstream in(text);
    return ParseLayers(in);
}

// The fault of one include made by a file in `folder`, or "" when the include is allowed.
std::string IncludeFault(const Layers& layers, const std::string& folder,
                         const std::string& include) {
    static const std::regex engineLibrary(R"(^<(SDL2?/|SDL[_.]|box2d/|sqlite3|curl/))");
    static const std::regex gameHeader(R"(^"([A-Za-z0-9_]+)/[^"]+")");
    auto from = layers.layerOf.find(folder);
    if (from == layers.layerOf.end()) return "folder " + folder + " is in no layer";
    if (std::regex_search(include, engineLibrary))
        return from->second == "platform" ? "" : "only the engine includes " + include;
    std::smatch m;
    if (!std::regex_search(include, m, gameHeader)) return "";
    auto to = layers.layerOf.find(m[1].str());
    if (to == layers.layerOf.end()) return include + " is in no layer";
    if (layers.usable.at(from->second).count(to->second)) return "";
    return from->second + " may not use " + to->second;
}

TEST(Layers, TheRuleTellsDownFromUp) {
    const Layers layers = ParseLayers(
        "low  a\n"
        "mid  b c : low\n"
        "high d   : mid\n");
    ASSERT_TRUE(layers.errors.empty());
    struct Case {
        const char* folder;
        const char* include;
        bool allowed;
    } cases[] = {
        {"d", "\"a/A.h\"", true},      // two layers down
        {"b", "\"c/C.h\"", true},      // the same layer
        {"b", "\"d/D.h\"", false},     // one layer up
        {"a", "\"b/B.h\"", false},     // up from the bottom
        {"b", "\"x/X.h\"", false},     // a folder no layer owns
        {"e", "\"a/A.h\"", false},     // a file in a folder no layer owns
        {"b", "<vector>", true},       // the standard library
        {"d", "<SDL2/SDL.h>", false},  // the engine's libraries, outside the engine
        {"d", "<box2d/box2d.h>", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncludeFault(layers, c.folder, c.include).empty(), c.allowed)
            << c.folder << " includes " << c.include;
}

TEST(Layers, AListThatUsesALayerAboveItIsRefused) {
    EXPECT_FALSE(ParseLayers("low a : high\nhigh b : low\n").errors.empty());
    EXPECT_FALSE(ParseLayers("self a : self\n").errors.empty());
}

TEST(Layers, EveryIncludeInTheSourcesKeepsToTheLayers) {
    const fs::path src = GAME_SOURCE_DIR;
    std::ifstream listFile(src / "layers.txt");
    ASSERT_TRUE(listFile) << "no layers.txt in " << src;
    const Layers layers = ParseLayers(listFile);
    for (const std::string& e : layers.errors) ADD_FAILURE() << "layers.txt: " << e;
    ASSERT_TRUE(layers.layerOf.count("platform") && layers.layerOf.count("app"));

    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"][^>"]+[>"]))");
    int files = 0;
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp"))
            continue;
        ++files;
        const std::string folder = fs::relative(path, src).begin()->string();
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, includeLine)) continue;
            const std::string fault = IncludeFault(layers, folder, m[1].str());
            if (!fault.empty())
                faults.push_back(fs::relative(path, src).string() + ":" + std::to_string(number) +
                                 " includes " + m[1].str() + ": " + fault);
        }
    }
    EXPECT_GT(files, 50);  // the sources were found
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
