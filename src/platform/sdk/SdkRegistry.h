// Where game code finds the three SDKs of this engine's thread. Until some are installed
// (the analytics services of the start-up scene install the local ones; tests install
// fakes), each is a null SDK that records nothing, never starts and never loads an ad.
#pragma once

class AttributionSdk;
class SocialSdk;
class AdSdk;

class SdkRegistry {
public:
    static AttributionSdk& Attribution();
    static SocialSdk& Social();
    static AdSdk& Ad();
    static bool Installed();
    // Any of them may be nullptr: the null SDK of that kind.
    static void Install(AttributionSdk* attribution, SocialSdk* social, AdSdk* ad);
    static void Uninstall();
};

// Installs SDKs for a scope (a test) and puts back what was installed before.
class ScopedSdks {
public:
    ScopedSdks(AttributionSdk* attribution, SocialSdk* social, AdSdk* ad);
    ~ScopedSdks();
    ScopedSdks(const ScopedSdks&) = delete;
    ScopedSdks& operator=(const ScopedSdks&) = delete;

private:
    AttributionSdk* previousAttribution;
    SocialSdk* previousSocial;
    AdSdk* previousAd;
    bool previousInstalled;
};
