/*
 * Fills and shows the end-of-run popup. Awake wires the buttons and remembers where each row was
 * placed; Show then activates the popup, writes the numbers, lays the rows with or without points,
 * and on the first showing saves a new best, sets the badges and holds the buttons for a moment.
 * Whether a showing is the first is read from the object's own active flag, so Hide is what makes
 * the next Show count as a first one again.
 */
#include "ui/EndPopup.h"

#include <string>

#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "core/RunScore.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/DataManager.h"
#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"

void EndPopup::Awake() {
    if (fields.restartButton) Listen(fields.restartButton->onClick, [this] { RestartGame(); });
    if (fields.homeButton) Listen(fields.homeButton->onClick, [this] { GoHome(); });
    // Each row's rectangle is its number label's parent.
    const std::array<Label*, 4> numbers{fields.slimeText, fields.waveText, fields.bestText, fields.pointsText};
    // These places are the fixed reference for LayRows, which computes from them and not from the
    // current rectangles, so repeated showings do not shift or shrink the rows.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Transform* parent = numbers[i] ? numbers[i]->GetTransform().Parent() : nullptr;
        RectTransform* rect = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
        if (rect) rows[i] = {rect, rect->anchoredPosition, rect->sizeDelta};
    }
}

void EndPopup::LayRows(bool withPoints) {
    // One missing rectangle leaves the whole layout as it is, since the rows share a single
    // height.
    for (const Place& row : rows)
        if (!row.rect) return;
    if (!withPoints) {
        for (const Place& row : rows) {
            row.rect->anchoredPosition = row.position;
            row.rect->sizeDelta = row.size;
        }
        return;
    }
    // The rows share the span from the top edge of the first to the bottom edge of the third. With
    // heights of 40 at y 50, 0 and -50, that span is 70 to -70; four rows get 35 each, with
    // centres at 52.5, 17.5, -17.5 and -52.5.
    const float top = rows[0].position.y + rows[0].size.y / 2;
    const float bottom = rows[2].position.y - rows[2].size.y / 2;
    const float height = (top - bottom) / static_cast<float>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].rect->anchoredPosition = {rows[i].position.x, top - height * (static_cast<float>(i) + 0.5f)};
        rows[i].rect->sizeDelta = {rows[i].size.x, height};
    }
}

// Every hit at 0 health ends the run again and shows the popup again; the new best is
// written by the first showing only, so one run writes its record once.
void EndPopup::Show() {
    // Must be read before the activation below, which would make every showing look like a repeat.
    const bool alreadyShown = GetGameObject().ActiveSelf();
    GetGameObject().SetActive(true);
    // Runs before the points badge is decided, because it switches the points row on or off and
    // ShowsPoints reads that state. The popup must already be active too, as ShowsPoints asks for
    // activity in the whole hierarchy.
    SetText();
    if (!alreadyShown && Player::Instance && Player::Instance->IsHighScore()) {
        if (auto* data = RequireInstance(DataManager::Instance, "DataManger", "writing the new best"))
            data->SavePlayerData();
    }
    if (!alreadyShown) ShowNewBest(Player::Instance && Player::Instance->IsHighScore());
    // The points' own moment: a badge on their row, silent, so the saved count's ribbon and
    // sound stay as they are.
    if (!alreadyShown && fields.pointsBest)
        fields.pointsBest->SetActive(ShowsPoints() && RunScore::Instance && RunScore::Instance->IsNewBest());
    // Uses unscaled time, so the hold lasts as long at any time scale.
    if (!alreadyShown) HoldTaps(GetGameObject(), GetEngine().GetTime().unscaledTime + QUIET_SECONDS);
}

// Stamps the object's own button, if it has one, then every button below it in the hierarchy.
void EndPopup::HoldTaps(GameObject& object, double until) {
    if (auto* button = object.GetComponent<Button>()) button->tapsFrom = until;
    for (const Transform* child : object.transform.Children()) HoldTaps(child->GetGameObject(), until);
}

// The moment belongs to the first showing: a later hit at 0 health neither replays it nor
// plays its sound again. A run that only equals the best is no new best.
void EndPopup::ShowNewBest(bool shown) {
    if (!fields.newBest) return;
    // Also called with false, which clears a ribbon left on by an earlier run.
    fields.newBest->SetActive(shown);
    if (!shown) return;
    if (OutGameManager::Instance && OutGameManager::Instance->AudioPlayer())
        OutGameManager::Instance->AudioPlayer()->PlaySFX(AudioClipEnum::NEW_BEST_SFX);
}

bool EndPopup::ShowsNewBest() const { return fields.newBest && fields.newBest->ActiveInHierarchy(); }

bool EndPopup::ShowsPoints() const { return fields.pointsRow && fields.pointsRow->ActiveInHierarchy(); }

bool EndPopup::ShowsNewBestPoints() const { return fields.pointsBest && fields.pointsBest->ActiveInHierarchy(); }

// The badges are switched off by themselves as well, since their own active flags would otherwise
// stay set under the hidden popup and show with it next time.
void EndPopup::Hide() {
    GetGameObject().SetActive(false);
    if (fields.newBest) fields.newBest->SetActive(false);
    if (fields.pointsBest) fields.pointsBest->SetActive(false);
}

void EndPopup::GoHome() { GetEngine().LoadScene(HOME_SCENE); }

// A label whose source is missing keeps its earlier text.
void EndPopup::SetText() {
    if (fields.slimeText && Player::Instance) fields.slimeText->SetText(std::to_string(Player::Instance->SlimeCount()));
    if (fields.waveText && GameManager::Instance && GameManager::Instance->GetWaveController())
        fields.waveText->SetText(std::to_string(GameManager::Instance->GetWaveController()->Wave()));
    if (fields.bestText && DataManager::Instance)
        fields.bestText->SetText(std::to_string(DataManager::Instance->SaveData().highSlimeSaveCount));
    const bool points = PlaySettings::Current.points && RunScore::Instance && fields.pointsRow && fields.pointsText;
    if (fields.pointsRow) fields.pointsRow->SetActive(points);
    // Called in both cases, so a showing without points puts the rows back in their remembered
    // places.
    LayRows(points);
    if (points) fields.pointsText->SetText(std::to_string(RunScore::Instance->Points()));
}

void EndPopup::RestartGame() {
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "the restart")) manager->RestartGame();
}
