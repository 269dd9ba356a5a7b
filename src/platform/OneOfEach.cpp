#include "platform/OneOfEach.h"

#include <atomic>

size_t OneOfEach::NextIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}
