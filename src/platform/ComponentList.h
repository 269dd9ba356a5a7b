// The components one pass of the world visits (those that start, step, step late, or are
// of one kind), in a fixed order: creation, or joining for the late step. Only live ones
// are listed: a component whose object is pooled or switched off costs nothing.
//
// A component that stops being live is skipped at once and dropped at the next settling;
// one that becomes live joins at the next settling, or during a pass at once when it comes
// after the one being visited, so a pass sees what a walk over every component in order
// checking each would have seen.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Component.h"

class ComponentList {
  public:
    static constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

    // A bit past a component's 64 memberships makes a list nothing joins.
    explicit ComponentList(int bit) : bit_(bit < 64 ? uint64_t(1) << bit : 0) {}
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    ComponentList(ComponentList&&) = default;
    ComponentList& operator=(ComponentList&&) = default;

    uint64_t bit() const { return bit_; }
    // Counts members coming alive, going and destroyed: the same count, the same members.
    uint64_t liveChanges() const { return liveChanges_; }
    void NoteLiveChange() { ++liveChanges_; }
    // The component is live and belongs here; a listed one keeps its place.
    void Add(Component& c, uint64_t key);
    // A listed component stopped belonging here.
    void MarkStale() { stale_ = true; }
    // Drops what no longer belongs and lets in what joined (never during a pass).
    void Settle();

    // Visits, in order, every live member whose key is below `limit`.
    template <class F>
    void ForEach(uint64_t limit, F&& visit) {
        if (depth_ == 0) Settle();
        const bool outer = ++depth_ == 1;
        // A hook that throws (a damaged asset ends the game) leaves the list whole.
        struct PassEnd {
            ComponentList& list;
            ~PassEnd() {
                if (--list.depth_ == 0) list.EndPass();
            }
        } end{*this};
        size_t i = 0, j = 0;
        for (;;) {
            Entry e;
            if (outer && j < joined_.size() &&
                (i >= items_.size() || joined_[j].key < items_[i].key))
                e = joined_[j++];
            else if (i < items_.size())
                e = items_[i++];
            else
                break;
            if (e.key >= limit) break;
            if (outer) current_ = e.key;
            if (Wanted(*e.c)) visit(e.c);
        }
    }

  private:
    struct Entry {
        uint64_t key;
        Component* c;
    };
    bool Wanted(const Component& c) const { return c.live_ && (c.memberOf_ & bit_); }
    void EndPass();

    uint64_t bit_;
    uint64_t liveChanges_ = 0;
    std::vector<Entry> items_;   // by key
    std::vector<Entry> added_;   // waiting for the next settling
    std::vector<Entry> joined_;  // joined during this pass after the one visited, by key
    int depth_ = 0;
    uint64_t current_ = 0;
    bool stale_ = false;
};
