/*
 * Keeps entries sorted by key while components come and go, even during a pass. Add files
 * newcomers, Settle merges them between passes, and EndPass hands those that joined mid-pass to
 * the next Settle.
 */
#include "platform/ComponentList.h"

#include <algorithm>

#include "platform/Assert.h"

namespace {
constexpr auto kByKey = [](const auto& a, const auto& b) { return a.key < b.key; };
}  // namespace

void ComponentList::Add(Component& c, uint64_t key) {
    if (c.listedIn_ & bit_) return;
    c.listedIn_ |= bit_;
    // Only keys after the one being visited can still join this pass; the rest wait in added_.
    if (depth_ > 0 && key > current_)
        joined_.insert(std::upper_bound(joined_.begin(), joined_.end(), Entry{key, &c}, kByKey),
                       {key, &c});
    else
        added_.push_back({key, &c});
}

void ComponentList::Settle() {
    GAME_ASSERT(depth_ == 0);  // a pass walks the list as it stands
    auto dropUnwanted = [this](std::vector<Entry>& entries) {
        std::erase_if(entries, [this](const Entry& e) {
            if (Wanted(*e.c)) return false;
            // Clearing the bit lets Add accept the component again later.
            e.c->listedIn_ &= ~bit_;
            return true;
        });
    };
    if (stale_) {
        stale_ = false;
        dropUnwanted(items_);
    }
    if (added_.empty()) return;
    dropUnwanted(added_);
    std::sort(added_.begin(), added_.end(), kByKey);
    // Merged from the back into the grown list: no scratch memory.
    size_t i = items_.size(), j = added_.size(), out = i + j;
    items_.resize(out);
    while (j > 0) {
        // Larger key goes last: items 2, 5 with added 3 fill the back with 5, then 3, and 2 stays
        // put.
        if (i > 0 && added_[j - 1].key < items_[i - 1].key)
            items_[--out] = items_[--i];
        else
            items_[--out] = added_[--j];
    }
    added_.clear();
}

void ComponentList::EndPass() {
    added_.insert(added_.end(), joined_.begin(), joined_.end());
    joined_.clear();
    current_ = 0;
}
