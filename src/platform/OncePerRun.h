// What is told once a run, from whichever thread (a broken invariant, a bad entry in an asset
// file): a new run, or the end of one, hears it again.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>

#include "platform/EngineContext.h"

template <class Key>
class OncePerRun {
  public:
    // True the first time this run.
    bool First(const Key& key) {
        std::lock_guard held(lock_);
        if (const uint64_t now = EngineContext::Changes(); now != run_) told_.clear(), run_ = now;
        return told_.insert(key).second;
    }

  private:
    std::mutex lock_;
    std::set<Key> told_;
    uint64_t run_ = 0;
};
