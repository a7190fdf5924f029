/*
 * Builds the local SDKs over one shared outbox and lends them to the registry as plain pointers,
 * while this component keeps ownership. Awake loads the settings before it looks at the registry,
 * so they are filled even when other SDKs are already in place. From then on ApplyConsent
 * recomputes the outbox gate from the preference and the replay state.
 */
#include "analytics/AnalyticsServices.h"

#include "analytics/AnalyticsConsent.h"
#include "platform/Engine.h"
#include "platform/Storage.h"
#include "platform/sdk/LocalAdSdk.h"
#include "platform/sdk/LocalAttributionSdk.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/sdk/Outbox.h"
#include "platform/sdk/SdkRegistry.h"

AnalyticsServices::AnalyticsServices() = default;
AnalyticsServices::~AnalyticsServices() = default;

const OperatorSettings& AnalyticsServices::Settings() {
    static const OperatorSettings defaults;
    return Instance ? Instance->settings : defaults;
}

void AnalyticsServices::Awake() {
    if (!KeepFirstInstance(Instance)) return;
    Engine& engine = GetEngine();
    settings = OperatorSettings::Load(engine.AssetDirectory(), engine.GetStorage().DataDirectory());
    AnalyticsConsent::KeepUnreadableAsOptedOut(engine.GetPreferences());
    if (SdkRegistry::Installed()) return;
    outbox = std::make_shared<Outbox>(engine.GetStorage().DataDirectory() / Outbox::FILE_NAME);
    attribution = std::make_unique<LocalAttributionSdk>(*outbox);
    social = std::make_unique<LocalSocialSdk>(*outbox);
    ad = std::make_unique<LocalAdSdk>(engine, outbox);
    // Sets the gate before the registry hands the SDKs out, so the player's choice is in force
    // before the game can reach them.
    ApplyConsent();
    // A re-simulated run's records were sent when it was first played.
    Listen(engine.OnReplayingChanged, [this] { ApplyConsent(); });
    SdkRegistry::Install(attribution.get(), social.get(), ad.get());
    installed = true;
}

void AnalyticsServices::ApplyConsent() {
    if (outbox)
        outbox->SetEnabled(!GetEngine().Replaying() && !AnalyticsConsent::IsOptedOut(GetEngine().GetPreferences()));
}

void AnalyticsServices::OnDestroy() {
    if (installed) SdkRegistry::Uninstall();
    installed = false;
}
