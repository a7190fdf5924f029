/*
 * Moves one ad through a cycle of load, show and reload. Awake prepares the queue and the SDK,
 * Start requests the first ad, and OnLoaded stores it and attaches handlers whose close and
 * failure paths request the next. SDK callbacks pass through the queue, which Update drains, so
 * the handlers change this component's state from its own frame.
 */
#include "analytics/RewardedAdController.h"

#include "analytics/AnalyticsServices.h"
#include "platform/Log.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/CallbackQueue.h"
#include "platform/sdk/SdkRegistry.h"

void RewardedAdController::Awake() {
    const OperatorSettings& settings = AnalyticsServices::Settings();
    APP_ID = settings.adApplicationId;
    REWARDED_AD_UNIT_ID = settings.rewardedAdUnitId;
    // Has to exist before Start, because LoadRewardedAd wraps its callback with it.
    queue = CallbackQueue::Create();
    SdkRegistry::Ad().Initialize([] {});
}

void RewardedAdController::Start() { LoadRewardedAd(); }

void RewardedAdController::Update() {
    {
        // The guard ends with this block because a reward callback run by RunPending locks the
        // same mutex, which is not recursive: holding it across that call would deadlock. Clearing
        // before the queue runs keeps a flag raised in this frame visible until the next Update.
        const std::lock_guard guard(lock);
        adClosed = false;  // raised in an earlier frame: cleared now
    }
    queue->RunPending();
}

void RewardedAdController::OnDestroy() {
    // The wrapped callbacks capture this and the SDK may still hold them, so the queue is closed
    // before the component lets go of it.
    if (queue) queue->Close();
    queue.reset();
    rewarded.reset();
}

bool RewardedAdController::AdClosed() const {
    const std::lock_guard guard(lock);
    return adClosed;
}

void RewardedAdController::LoadRewardedAd() {
    // The previous ad is destroyed before a new one is requested, so nothing can be shown until
    // OnLoaded stores the replacement.
    if (rewarded) {
        rewarded->Destroy();
        rewarded.reset();
    }
    Log::Info("Loading the rewarded ad.");
    AdSdk& sdk = SdkRegistry::Ad();
    sdk.LoadRewardedAd(REWARDED_AD_UNIT_ID, sdk.BuildRequest(),
                       queue->Wrap(std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>(
                           [this](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                               OnLoaded(std::move(ad), error);
                           })));
}

void RewardedAdController::OnLoaded(std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& error) {
    // After a failure the slot stays empty and ShowRewardedAd does nothing until a later
    // LoadRewardedAd succeeds.
    if (!ad || error) {
        Log::Error("Rewarded ad failed to load an ad with error : " + (error ? error->ToString() : std::string()));
        return;
    }
    const std::optional<ResponseInfo> info = ad->GetResponseInfo();
    Log::Info("Rewarded ad loaded with response : " + (info ? info->ToString() : std::string()));
    rewarded = ad;
    RegisterReloadHandler(ad);
}

void RewardedAdController::RegisterReloadHandler(const std::shared_ptr<RewardedAd>& ad) {
    ad->SetOnAdFullScreenContentClosed(queue->Wrap(std::function<void()>([this] {
        showing = false;
        Log::Info("Rewarded Ad full screen content closed.");
        LoadRewardedAd();
    })));
    ad->SetOnAdFullScreenContentFailed(queue->Wrap(std::function<void(const AdError&)>([this](const AdError& error) {
        showing = false;
        Log::Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
        LoadRewardedAd();
    })));
    ad->SetOnAdPaid(queue->Wrap(std::function<void(const AdValue&)>([this](const AdValue& value) { OnPaid(value); })));
}

// Revenue is passed on in whole currency units: 1,250,000 micros become 1.25. The log line keeps
// the raw micros.
void RewardedAdController::OnPaid(const AdValue& value) {
    AdRevenueRecord record(AD_REVENUE_SOURCE_AD_SDK);
    // The ad value counts micro-units of its own currency.
    record.SetRevenue(static_cast<double>(value.valueMicros) / 1'000'000.0, value.currencyCode);
    Log::Info("Rewarded ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
    SdkRegistry::Attribution().TrackAdRevenue(record);
}

void RewardedAdController::ShowRewardedAd() {
    if (!rewarded || !rewarded->CanShowAd()) return;
    // Raised before Show is called and lowered only by the closed and failed handlers, not by the
    // reward callback.
    showing = true;
    rewarded->Show(queue->Wrap(std::function<void()>([this] {
        const std::lock_guard guard(lock);
        adClosed = true;
    })));
}
