#include <cstdio>

#include "app/Game.h"
#include "app/Options.h"
#include "platform/AssetJson.h"

int main(int argc, char** argv) {
    Options options;
    std::string error;
    switch (ParseOptions(argc, argv, options, error)) {
        case ParseResult::Help:
            std::fputs(Usage(), stdout);
            return 0;
        case ParseResult::Error:
            std::fprintf(stderr, "spear-ragdoll: %s\n%s", error.c_str(), Usage());
            return 2;
        case ParseResult::Run:
            break;
    }
    try {
        return RunGame(options);
    } catch (const AssetError& e) {
        // After everything of the run has closed, so the file at fault is the last word.
        std::fprintf(stderr, "spear-ragdoll: %s\n", e.what());
        return 1;
    }
}
