#include "platform/OneOfEach.h"

#include <atomic>

size_t OneOfEach::NextIndex() {
    // Only numbers kinds, the same in every holder: nothing of a run is in it.
    static std::atomic<size_t> next{0};
    return next++;
}
