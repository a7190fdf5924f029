/*
 * Fills the stats popup from the live run history: the totals as text, then one bar per recent
 * run, scaled against the best listed one. Refresh computes everything again at each enable, and
 * the popup keeps no copy of the data. A null label, bar or marker is skipped, and a null layout
 * falls back to the default one.
 */
#include "history/StatsPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/PlaySettings.h"
#include "history/RunHistory.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

std::string StatsPopup::FormatPlayTime(double seconds) {
    // NaN, infinite and negative times all become 0.
    const double whole = std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0;
    // Capped before the cast, since converting a double outside the range of long long is
    // undefined. 3725.9 becomes 3725 and shows as 1:02:05: 3725 / 3600 = 1, 62 % 60 = 2, 3725 % 60
    // = 5.
    const auto total = static_cast<long long>(std::min(whole, 9.0e15));
    char text[40];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

void StatsPopup::OnEnable() { Refresh(); }

void StatsPopup::Update() {
    if (IsOpen() && GetEngine().GetInput().GetKeyDown(Key::Escape)) ClosePopup();
}

void StatsPopup::Refresh() {
    // Takes the place of the data when no history is live, so the code below needs no separate
    // path.
    static const HistoryData none;
    const HistoryData& data = RunHistory::Instance ? RunHistory::Instance->Data() : none;
    const HistoryTotals& totals = data.Totals();
    const std::array<std::string, StatsLayout::ROW_COUNT> shown{
        std::to_string(totals.runsPlayed),  std::to_string(totals.bestWave),        std::to_string(totals.bestSaved),
        std::to_string(totals.totalSaved), std::to_string(totals.blocksCompleted), FormatPlayTime(totals.playSeconds),
        std::to_string(totals.bestPoints)};
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (fields.numbers[i]) fields.numbers[i]->SetText(shown[i]);
    // The best points' row, only while the run's points are kept: the classic popup has six.
    if (Label* points = fields.numbers[StatsLayout::POINTS_ROW])
        if (Transform* row = points->GetTransform().Parent()) row->GetGameObject().SetActive(PlaySettings::Current.points);

    const auto& runs = data.Recent();
    if (fields.empty) fields.empty->SetActive(runs.empty());
    // The best listed run: the highest wave, the latest of equals.
    std::size_t best = runs.size();
    // Kept at 1 or more, here and after the search, because the bar heights divide by it and a run
    // may hold wave 0.
    int32_t topWave = 1;
    // `best` equal to the list's size means none is picked yet. With waves 5, 8, 8 it moves from 0
    // to 1 to 2, as >= lets a later equal run win.
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (best == runs.size() || runs[i].wave >= runs[best].wave) best = i;
    if (best < runs.size()) topWave = std::max(1, runs[best].wave);
    if (fields.axisTop) fields.axisTop->SetText(runs.empty() ? std::string() : std::to_string(topWave));

    const StatsLayout defaults;
    const StatsLayout& layout = fields.layout ? *fields.layout : defaults;
    const Vec2 area = fields.barsArea ? fields.barsArea->sizeDelta : Vec2{0, 0};
    // The slots share the width among all bars, listed or not, so a short history fills the plot
    // from the left. In an area 300 wide with 10 bars and a gap of 0.2, a slot is 30, a bar 24,
    // and bar 2 starts at 60 + 3 = 63.
    const float place = fields.bars.empty() ? 0 : area.x / static_cast<float>(fields.bars.size());
    const float width = place * (1 - layout.barGap);
    for (std::size_t i = 0; i < fields.bars.size(); ++i) {
        Image* bar = fields.bars[i];
        if (!bar) continue;
        const bool listed = i < runs.size();
        bar->GetGameObject().SetActive(listed);
        if (!listed) continue;
        const RunRecord& run = runs[i];
        // In an area 200 high with a top wave of 8, wave 2 gives 50; minimumBar is the floor for
        // low waves.
        const float height = std::max(layout.minimumBar, area.y * static_cast<float>(run.wave) / static_cast<float>(topWave));
        auto* rect = bar->GetGameObject().GetComponent<RectTransform>();
        rect->anchoredPosition = {place * static_cast<float>(i) + (place - width) / 2, 0};
        rect->sizeDelta = {width, height};
        bar->color = i == best ? layout.bestBar : run.abandoned ? layout.abandonedBar : layout.bar;
        if (i == best && fields.bestMarker)
            fields.bestMarker->anchoredPosition = {rect->anchoredPosition.x + width / 2, height};
    }
    // Hidden when no run is listed, or when the best one lies past the last bar and the loop
    // placed no marker for it.
    if (fields.bestMarker) fields.bestMarker->GetGameObject().SetActive(best < runs.size() && best < fields.bars.size());
    // The legend says what a grey bar is: it shows only while one is drawn (a left run that is
    // the best one is drawn as the best).
    bool grey = false;
    for (std::size_t i = 0; i < runs.size() && i < fields.bars.size(); ++i) grey = grey || (runs[i].abandoned && i != best);
    if (fields.legend) fields.legend->SetActive(grey);
}
