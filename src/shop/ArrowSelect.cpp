#include "shop/ArrowSelect.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "session/GameManager.h"
#include "ui/PanelInGame.h"
#include "ui/UIManager.h"

namespace {
int StoredCount(TYPE_ARROW kind) {
    return Prefs::GetInt(EnumName(kind));
}
}  // namespace

void ArrowSelect::Select(bool selected) {
    isSelected = selected;
    if (imgSelect) imgSelect->SetActive(selected);
}

void ArrowSelect::Init(TYPE_ARROW kind) {
    type = kind;
    if (GameManager* gm = GameManager::Instance(); gm && imgIcon) {
        const size_t i = size_t(kind);
        imgIcon->sprite = i < gm->arrIconArrow.size() ? gm->arrIconArrow[i] : nullptr;
    }
    Select(false);
    if (txtCount)
        txtCount->text = kind == TYPE_ARROW::Default || kind == TYPE_ARROW::Null
                             ? ""
                             : std::to_string(StoredCount(kind));
}

void ArrowSelect::OnClick() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if ((isSelected || StoredCount(type) <= 0) && type != TYPE_ARROW::Default) {
        gm->SetArrowType(TYPE_ARROW::Default);
        Select(false);
        return;
    }
    gm->SetArrowType(type);
    if (UIManager* ui = UIManager::Instance(); ui && ui->panelInGame)
        for (ArrowSelect* button : ui->panelInGame->arrArrowButton)
            if (button) button->Select(false);
    Select(true);
}
