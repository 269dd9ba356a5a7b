/*
 * Counts the claimable achievements afresh on each refresh, so no running total has to be kept in
 * step with unlocks and claims.
 */
#include "ui/AchievementBadge.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "progress/AchievementManager.h"
#include "ui/PanelAchievements.h"

int AchievementBadge::CountClaimable() {
    AchievementManager* manager = AchievementManager::Instance();
    int count = 0;
    if (manager)
        for (const Achievement& a : manager->listAchievements)
            if (IsClaimable(a)) ++count;
    return count;
}

void AchievementBadge::Refresh() {
    const int count = CountClaimable();
    if (txtCount) txtCount->text = std::to_string(count);
    // At zero the text still becomes "0", but the badge is hidden.
    if (badge) badge->SetActive(count > 0);
}
