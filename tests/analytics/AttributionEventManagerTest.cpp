// The run event: once at every application start, never again while the run lasts.
#include "analytics/AttributionEventManager.h"

#include "analytics/AnalyticsFixture.h"
#include "analytics/SDKInit.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

namespace {

// Each test run builds a one-scene application holding the manager next to SDKInit, because the
// run event is recorded only by an attribution SDK that has been started.
class AttributionEventManagerTest : public AnalyticsFixture {
protected:
    static void Build(Engine& e) {
        e.CreateObject("SDKInit").AddComponent<SDKInit>();
        e.CreateObject("AttributionEventManager").AddComponent<AttributionEventManager>();
    }
};

TEST_F(AttributionEventManagerTest, OneRunEventPerApplicationStart) {
    Run(Build);
    EXPECT_EQ(attribution.EventTokens(), std::vector<std::string>{"t8kd0e"});
    // The same builder under a second name makes every load bring a fresh manager. Each has to
    // remove itself without tracking, so three loads still leave one event and one manager.
    engine->Scenes().Register("Again", Build);
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(engine->LoadSceneNow("Again"));
        Frames(2);
    }
    EXPECT_EQ(attribution.EventTokens().size(), 1u);
    int managers = 0;
    for (const auto& object : engine->Objects())
        if (object->GetComponent<AttributionEventManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(AttributionEventManager::Instance->GetGameObject().GetScene()->IsPersistent());

    // The fake keeps its events across runs, so the second start adds to the list.
    Run(Build);  // the next application run
    EXPECT_EQ(attribution.EventTokens(), (std::vector<std::string>{"t8kd0e", "t8kd0e"}));
}

}  // namespace
