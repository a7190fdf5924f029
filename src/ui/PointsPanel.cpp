/*
 * Polls the setting and calls SetActive only on a difference.
 */
#include "ui/PointsPanel.h"

#include "core/PlaySettings.h"
#include "platform/GameObject.h"

void PointsPanel::Update() {
    if (panel && panel->ActiveSelf() != PlaySettings::Current.points) panel->SetActive(PlaySettings::Current.points);
}
