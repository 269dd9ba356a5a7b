#include "shop/ArrowSelect.h"

#include <algorithm>
#include <string>

#include "config/Art.h"
#include "config/Run.h"
#include "config/Screens.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "shop/SpearSlots.h"

namespace {
int StoredCount(TYPE_ARROW kind) {
    return Prefs::GetInt(EnumName(kind));
}

// The plain button shows the spear it throws: the bow's own.
TYPE_ARROW ShownKind(TYPE_ARROW kind) {
    return kind == TYPE_ARROW::Default ? SpearSlots::PlainKind() : kind;
}
}  // namespace

void ArrowSelect::Select(bool selected) {
    isSelected = selected;
    if (imgSelect) imgSelect->SetActive(selected);
}

void ArrowSelect::Init(TYPE_ARROW kind) {
    type = kind;
    if (const Art& art = Art::Of(world()); imgIcon && !art.arrIconArrow.empty())
        imgIcon->sprite = Art::Pick(art.arrIconArrow, size_t(ShownKind(kind)));
    Select(false);
    if (txtCount)
        txtCount->text = kind == TYPE_ARROW::Default || kind == TYPE_ARROW::Null
                             ? ""
                             : std::to_string(StoredCount(kind));
}

void ArrowSelect::SpendOne() {
    if (type == TYPE_ARROW::Default || type == TYPE_ARROW::Null) return;
    Prefs::Batch spent;  // the last one and the kind that takes its button
    const int left = std::max(0, StoredCount(type) - 1);
    Prefs::SetInt(EnumName(type), left);
    if (txtCount) txtCount->text = std::to_string(left);
    if (left > 0) return;
    // The last one is gone: the bow's own spear again, and the button takes the next kind
    // that waits.
    Select(false);
    if (Run* run = Run::Current()) run->OnSpearChosen(SpearSlots::PlainKind());
    const int slot = SpearSlots::SlotOf(type);
    if (slot < 0) return;
    SpearSlots::Refill();
    Init(SpearSlots::KindOn(slot));
}

void ArrowSelect::OnClick() {
    Run* run = Run::Current();
    if (!run) return;
    Screens* screens = Screens::Current();
    if ((isSelected || StoredCount(type) <= 0) && type != TYPE_ARROW::Default) {
        // The bow's own spear goes back in hand: no kind button may stay marked, this one or
        // another one that was chosen before an empty one was tapped.
        run->OnSpearChosen(SpearSlots::PlainKind());
        if (screens) screens->DeselectSpearButtons();
        Select(false);
        return;
    }
    run->OnSpearChosen(ShownKind(type));
    if (screens) screens->DeselectSpearButtons();
    Select(true);
}
