// The simulated rewarded ad of desktop builds, shown over everything: a dark panel with a
// countdown of real seconds; when it reaches 0 the viewer has earned the reward and the close
// button ("AdCloseButton") appears. In a run without a window (the null backend) the ad closes
// itself when the countdown ends. Destroying the panel (a scene load) closes the ad.
#pragma once

#include <functional>

#include "platform/Component.h"

class Label;
class Button;

class SimulatedAdPanel : public Component {
public:
    static constexpr double SECONDS = 5;

    // Builds the panel on a canvas of its own in the active scene.
    static SimulatedAdPanel& Open(Engine& engine, std::function<void()> onReward, std::function<void()> onClosed);

    double SecondsLeft() const { return secondsLeft; }
    bool RewardEarned() const { return rewardEarned; }
    // Closes the ad (the close button); nothing before the countdown ended.
    void Close();

    void Update() override;
    void OnDestroy() override;

private:
    void ShowCountdown();

    std::function<void()> onReward;
    std::function<void()> onClosed;
    Label* countdown = nullptr;
    Button* closeButton = nullptr;
    double secondsLeft = SECONDS;
    int shownSeconds = -1;
    bool rewardEarned = false;
    bool closed = false;
};
