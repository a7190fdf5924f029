/*
 * Throws the icon along a quadratic curve, computed afresh each frame from the point where the
 * throw began. The routine follows the icon by its handle and ends when the curve is done or the
 * icon is gone.
 */
#include "ui/HumanIconShower.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"

namespace {
Vec2 Lerp(Vec2 a, Vec2 b, float u) { return a + (b - a) * u; }
}  // namespace

Vec2 HumanIconShower::ArcPoint(Vec2 start, float u) {
    const Vec2 end = start + Vec2{-200, 0};
    const Vec2 centre = (start + end) * 0.5f + Vec2{0, 200};
    // From (0, 0) at u = 0.5 the inner points are (-50, 100) and (-150, 100), so the result is
    // (-100, 100): the arch peaks at half the control point's height.
    return Lerp(Lerp(start, centre, u), Lerp(centre, end, u), u);
}

Routine HumanIconShower::IconThrow(Vec3 /*EndPos*/, float Duration) {
    GameObject* object = Icon();
    if (!object || !object->GetComponent<RectTransform>()) co_return;
    const ObjectHandle thrown = object->Handle();
    const Vec2 start = object->GetComponent<RectTransform>()->anchoredPosition;
    double t = 0;
    while (true) {
        GameObject* now = GetEngine().Resolve(thrown);
        if (!now) co_return;  // the icon went while it flew
        const double step = GetEngine().GetTime().deltaTime;
        // Counts in shares of the flight. The other branch avoids a division by 0 and goes
        // straight to the end.
        t = Duration > 0 ? t + step / Duration : 1.0;
        const float u = std::clamp(static_cast<float>(t), 0.0f, 1.0f);
        now->GetComponent<RectTransform>()->anchoredPosition = ArcPoint(start, u);
        co_await NextFrame{};
        // Tested after the icon is placed, so the end point is always drawn.
        if (!(t < 1)) co_return;
    }
}
