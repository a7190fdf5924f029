/*
 * Builds a full-screen ad overlay and runs it from countdown to reward to closing. Open creates
 * the objects and hands both callbacks to the panel; Update then counts down, pays the reward once
 * and reveals the close button. Closing is reported once, whether it comes from Close or from the
 * destruction of the panel, and the closed flag shared by both paths ensures that.
 */
#include "platform/sdk/SimulatedAdPanel.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {

// Both anchors are the same point, so sizeDelta gives the element's own size instead of a margin
// around a stretched area.
GameObject& Element(Engine& engine, const char* name, Transform& parent, Vec2 anchor, Vec2 size) {
    GameObject& object = engine.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.sizeDelta = size;
    return object;
}

}  // namespace

SimulatedAdPanel& SimulatedAdPanel::Open(Engine& engine, std::function<void()> onReward, std::function<void()> onClosed) {
    GameObject& root = engine.CreateObject("SimulatedAd");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 10000;  // over every game canvas
    root.AddComponent<RectTransform>();

    GameObject& backdrop = engine.CreateObject("AdBackdrop", &root.transform);
    backdrop.AddComponent<RectTransform>().Stretch();
    backdrop.AddComponent<Image>().color = {0.05f, 0.05f, 0.08f, 0.94f};  // takes every pointer

    GameObject& title = Element(engine, "AdTitle", backdrop.transform, {0.5f, 0.62f}, {1400, 140});
    auto& titleLabel = title.AddComponent<Label>();
    titleLabel.SetText("Rewarded ad (simulated)");
    titleLabel.SetFontSize(72);
    titleLabel.color = {1, 1, 1, 1};

    GameObject& count = Element(engine, "AdCountdown", backdrop.transform, {0.5f, 0.45f}, {1400, 120});
    auto& countLabel = count.AddComponent<Label>();
    countLabel.SetFontSize(56);
    countLabel.color = {0.85f, 0.85f, 0.9f, 1};

    GameObject& close = Element(engine, "AdCloseButton", backdrop.transform, {0.93f, 0.88f}, {140, 140});
    close.AddComponent<Image>().color = {0.9f, 0.9f, 0.9f, 1};
    auto& button = close.AddComponent<Button>();
    GameObject& cross = Element(engine, "AdCloseLabel", close.transform, {0.5f, 0.5f}, {140, 140});
    auto& crossLabel = cross.AddComponent<Label>();
    crossLabel.SetText("X");
    crossLabel.SetFontSize(72);
    crossLabel.SetBold(true);
    crossLabel.color = {0.1f, 0.1f, 0.1f, 1};
    // Hidden until Update has granted the reward.
    close.SetActive(false);

    auto& panel = root.AddComponent<SimulatedAdPanel>();
    panel.onReward = std::move(onReward);
    panel.onClosed = std::move(onClosed);
    panel.countdown = &countLabel;
    panel.closeButton = &button;
    panel.Listen(button.onClick, [&panel] { panel.Close(); });
    // Fills the label before the first Update: shownSeconds starts at -1, so 5 seconds left counts
    // as a change.
    panel.ShowCountdown();
    return panel;
}

void SimulatedAdPanel::ShowCountdown() {
    // Rounds up, so 4.2 seconds left shows as 5, and 0 appears only when the time is used up. The
    // text is set only when the whole number changes.
    const int seconds = static_cast<int>(std::ceil(secondsLeft));
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    countdown->SetText(seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned");
}

void SimulatedAdPanel::Update() {
    if (closed || rewardEarned) return;
    // Unscaled time keeps the countdown running while game time is slowed or paused.
    secondsLeft -= GetEngine().GetTime().unscaledDeltaTime;
    // The small tolerance absorbs rounding left by many subtractions; a tiny remainder would
    // otherwise round up to 1 and cost another frame.
    if (secondsLeft > 1e-9) {
        ShowCountdown();
        return;
    }
    secondsLeft = 0;
    // Set before the callback, so the reward cannot be paid again and the Close below passes its
    // own check.
    rewardEarned = true;
    ShowCountdown();
    if (onReward) onReward();
    closeButton->GetGameObject().SetActive(true);
    if (std::string_view(GetEngine().GetBackend().Name()) == "null") Close();
}

void SimulatedAdPanel::Close() {
    if (closed || !rewardEarned) return;
    // Set before the callback and Destroy, so neither a repeated Close nor OnDestroy reports the
    // closing again.
    closed = true;
    if (onClosed) onClosed();
    GetEngine().Destroy(GetGameObject());
}

// Reached with closed still false when something else destroys the panel. During the countdown
// that means onClosed runs without onReward.
void SimulatedAdPanel::OnDestroy() {
    if (closed) return;
    closed = true;
    if (onClosed) onClosed();
}
