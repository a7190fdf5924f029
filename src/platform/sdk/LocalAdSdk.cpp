/*
 * Simulates rewarded ads inside the game: a load succeeds at once, and showing the ad opens a
 * panel in the engine instead of contacting a network. Requests, shows and destructions are also
 * appended to the outbox. Callbacks for start-up and loading run before the call that received
 * them returns.
 */
#include "platform/sdk/LocalAdSdk.h"

#include <mutex>
#include <string>

#include "platform/Engine.h"
#include "platform/sdk/Outbox.h"
#include "platform/sdk/SimulatedAdPanel.h"

namespace {

// An ad must be owned by a shared_ptr, since Show takes a weak reference to itself for the panel's
// close callback.
class LocalRewardedAd final : public RewardedAd, public std::enable_shared_from_this<LocalRewardedAd> {
public:
    LocalRewardedAd(Engine& engine, std::shared_ptr<Outbox> outbox, std::string responseId)
        : engine(engine), outbox(std::move(outbox)), responseId(std::move(responseId)) {}

    bool CanShowAd() const override { return !shown && !destroyed; }

    void Show(std::function<void()> onUserEarnedReward) override {
        if (!CanShowAd()) {
            // A refused show is reported straight away on the calling thread; no panel opens and
            // nothing goes to the outbox.
            if (onFailed) onFailed(AdError{1, "the ad was shown already"});
            return;
        }
        shown = true;
        outbox->Append("ad", "showRewardedAd", {{"responseId", responseId}});
        std::weak_ptr<LocalRewardedAd> weak = weak_from_this();
        auto& panel = SimulatedAdPanel::Open(
            engine, std::move(onUserEarnedReward), [weak] {
                // The weak reference keeps an open panel from prolonging the ad's life. If the ad
                // is gone or destroyed by the time the panel closes, the game hears nothing.
                if (const auto ad = weak.lock(); ad && !ad->destroyed && ad->onClosed) ad->onClosed();
            });
        this->panel = ObjectRef<SimulatedAdPanel>(&panel);
    }

    void SetOnAdFullScreenContentClosed(std::function<void()> handler) override { onClosed = std::move(handler); }
    void SetOnAdFullScreenContentFailed(std::function<void(const AdError&)> handler) override { onFailed = std::move(handler); }
    void SetOnAdPaid(std::function<void(const AdValue&)> handler) override { onPaid = std::move(handler); }
    std::optional<ResponseInfo> GetResponseInfo() const override { return ResponseInfo{responseId, "simulated"}; }

    void Destroy() override {
        // Repeated calls stop here, so the outbox gets one destroy record per ad.
        if (destroyed) return;
        // Set before the panel is removed, so a close callback triggered by the removal is not
        // passed on.
        destroyed = true;
        if (SimulatedAdPanel* open = panel.Get()) engine.Destroy(open->GetGameObject());
        outbox->Append("ad", "destroyRewardedAd", {{"responseId", responseId}});
    }

private:
    Engine& engine;
    std::shared_ptr<Outbox> outbox;
    std::string responseId;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailed;
    std::function<void(const AdValue&)> onPaid;
    ObjectRef<SimulatedAdPanel> panel;
    bool shown = false;
    bool destroyed = false;
};

}  // namespace

void LocalAdSdk::Initialize(std::function<void()> onInitComplete) {
    outbox->Append("ad", "initialize");
    if (onInitComplete) onInitComplete();
}

void LocalAdSdk::LoadRewardedAd(std::string_view adUnitId, const AdRequest& request, RewardedAdLoadCallback onLoaded) {
    outbox->Append("ad", "loadRewardedAd", {{"adUnitId", std::string(adUnitId)}, {"keyword", request.keyword}});
    // The counter is raised before use, so with `loads` at 2 the next ad is "local-3"; this id
    // links the ad's later outbox records.
    auto ad = std::make_shared<LocalRewardedAd>(engine, outbox, "local-" + std::to_string(++loads));
    if (onLoaded) onLoaded(std::move(ad), std::nullopt);
}
