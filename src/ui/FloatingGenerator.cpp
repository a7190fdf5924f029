/*
 * Turns a world point into a screen point and places a fresh copy of a prefab there, under this
 * object's transform. A coin is handed to the tween runner, whose completion callback destroys it.
 * A money text gets its amount and start point and then runs by itself.
 */
#include "ui/FloatingGenerator.h"

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RectTransform.h"
#include "ui/GetCoinAmountTextDisplay.h"

namespace {
// The screen point of a world position through the main camera (the point itself without one).
Vec2 ScreenPointOf(const Engine& engine, Vec3 worldPos) {
    const Camera* camera = Camera::Main(engine);
    return camera ? camera->WorldToScreenPoint(worldPos, engine.GetScreen()) : Vec2{worldPos.x, worldPos.y};
}
}  // namespace

void FloatingGenerator::Awake() {
    if (targetMoney) targetMoneyPosition = targetMoney->ScreenPoint();
}

// One call makes one coin, whatever the amount.
void FloatingGenerator::Generate(Vec3 worldPos, int32_t /*amount*/) {
    if (!CoinPrefab) return;
    Engine& engine = GetEngine();
    GameObject& coin = engine.Instantiate(*CoinPrefab, &GetTransform());
    auto* rect = coin.GetComponent<RectTransform>();
    if (!rect || !targetMoney) return;
    rect->SetScreenPoint(ScreenPointOf(engine, worldPos));
    TweenDef def;
    def.duration = engine.GetRandom().Range(minAnimDuration, maxAnimDuration);
    // The callback keeps a handle, not a reference: if the coin is gone before the flight ends,
    // the handle resolves to null and nothing is destroyed.
    const ObjectHandle handle = coin.Handle();
    def.onComplete = [&engine, handle] {
        if (GameObject* flown = engine.Resolve(handle)) engine.Destroy(*flown);
    };
    // The counter's place is read at each launch, so a counter that has moved since Awake is still
    // hit.
    engine.Tweens().MoveToScreenPoint(*rect, targetMoney->ScreenPoint(), std::move(def));
}

void FloatingGenerator::GenerateMoneyText(Vec3 worldPos, double amount) {
    if (!CoinTextPrefab) return;
    GameObject& copy = GetEngine().Instantiate(*CoinTextPrefab, &GetTransform());
    auto* text = copy.GetComponent<GetCoinAmountTextDisplay>();
    auto* rect = copy.GetComponent<RectTransform>();
    if (!text || !rect) return;
    // Must come before Show, which takes its start in layout units: they are read back from the
    // anchoredPosition that this call sets.
    rect->SetScreenPoint(ScreenPointOf(GetEngine(), worldPos));
    text->Show(amount, {rect->anchoredPosition.x, rect->anchoredPosition.y, 0});
}
