/*
 * Hands out the SDKs installed on the calling thread, with a do-nothing object standing in for
 * each empty slot, so callers get a usable reference without a null check. The slots hold plain
 * pointers and own nothing: an installed SDK must stay alive until it is replaced or uninstalled.
 * Being thread-local, an installation on one thread is not seen by another.
 */
#include "platform/sdk/SdkRegistry.h"

#include "platform/sdk/AdSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/SocialSdk.h"

namespace {

class NullAttributionSdk final : public AttributionSdk {
public:
    void Start(AttributionConfig) override {}
    bool IsStarted() const override { return false; }
    void TrackEvent(const AttributionEvent&) override {}
    void TrackAdRevenue(const AdRevenueRecord&) override {}
};

class NullSocialSdk final : public SocialSdk {
public:
    bool IsInitialized() const override { return false; }
    // Neither callback is called, so code that waits for the start-up to finish keeps waiting.
    void Init(std::function<void()>, std::function<void(bool)>) override {}
    void ActivateApp() override {}
    void LogAppEvent(std::string_view) override {}
};

// Never answers a load: like an SDK without a network.
class NullAdSdk final : public AdSdk {
public:
    void Initialize(std::function<void()>) override {}
    void LoadRewardedAd(std::string_view, const AdRequest&, RewardedAdLoadCallback) override {}
};

struct Slots {
    AttributionSdk* attribution = nullptr;
    SocialSdk* social = nullptr;
    AdSdk* ad = nullptr;
    // Kept apart from the pointers: it is true even after an installation of three null pointers.
    bool installed = false;
};

thread_local Slots slots;
thread_local NullAttributionSdk nullAttribution;
thread_local NullSocialSdk nullSocial;
thread_local NullAdSdk nullAd;

}  // namespace

AttributionSdk& SdkRegistry::Attribution() { return slots.attribution ? *slots.attribution : nullAttribution; }
SocialSdk& SdkRegistry::Social() { return slots.social ? *slots.social : nullSocial; }
AdSdk& SdkRegistry::Ad() { return slots.ad ? *slots.ad : nullAd; }
bool SdkRegistry::Installed() { return slots.installed; }

// Replaces all three slots together; a null argument clears its slot instead of keeping the
// earlier SDK.
void SdkRegistry::Install(AttributionSdk* attribution, SocialSdk* social, AdSdk* ad) {
    slots = {attribution, social, ad, true};
}

void SdkRegistry::Uninstall() { slots = {}; }

ScopedSdks::ScopedSdks(AttributionSdk* attribution, SocialSdk* social, AdSdk* ad)
    : previousAttribution(slots.attribution),
      previousSocial(slots.social),
      previousAd(slots.ad),
      previousInstalled(slots.installed) {
    SdkRegistry::Install(attribution, social, ad);
}

// Writes the slots directly because Install would set the installed flag to true even where
// nothing was installed before. Nested scopes must end in reverse order, on the thread that began
// them.
ScopedSdks::~ScopedSdks() { slots = {previousAttribution, previousSocial, previousAd, previousInstalled}; }
