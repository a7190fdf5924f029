// The analytics services of one application run: the operator settings, read when it wakes,
// and, unless SDKs were installed already (tests install fakes), the local SDKs with their
// outbox in the data directory, installed for the game to use. Lives in the start-up scene,
// first, and survives scene loads; a later copy removes itself.
#pragma once

#include <memory>

#include "analytics/OperatorSettings.h"
#include "platform/Component.h"

class Outbox;
class LocalAttributionSdk;
class LocalSocialSdk;
class LocalAdSdk;

class AnalyticsServices : public Component {
public:
    static inline thread_local AnalyticsServices* Instance = nullptr;

    AnalyticsServices();
    ~AnalyticsServices() override;

    // The settings of the registered services, or the build's defaults without any.
    static const OperatorSettings& Settings();

    // The local SDKs' outbox; nullptr when other SDKs were installed.
    Outbox* GetOutbox() const { return outbox.get(); }
    // Opens or closes the outbox after the player's choice in the preferences.
    void ApplyConsent();

    void Awake() override;
    void OnDestroy() override;

private:
    OperatorSettings settings;
    std::shared_ptr<Outbox> outbox;
    std::unique_ptr<LocalAttributionSdk> attribution;
    std::unique_ptr<LocalSocialSdk> social;
    std::unique_ptr<LocalAdSdk> ad;
    bool installed = false;
};
