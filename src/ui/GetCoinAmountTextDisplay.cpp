/*
 * Show writes the text, stores the start point and starts the Float routine, which moves the
 * object once a frame through PlaceAt and destroys it when its time is up. The start point is
 * shared state, so it must be set before the routine runs.
 */
#include "ui/GetCoinAmountTextDisplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

std::string GetCoinAmountTextDisplay::FormatAmount(double amount) {
    // The shortest form of a double takes at most 24 characters, so 64 leave ample room.
    char digits[64];
    const auto written = std::to_chars(digits, digits + sizeof digits, amount);
    std::string text = "+";
    text.append(digits, written.ptr);
    text += "$";
    return text;
}

void GetCoinAmountTextDisplay::Show(double amount, Vec3 start) {
    if (amountText) amountText->SetText(FormatAmount(amount));
    startPos = start;
    if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition = {start.x, start.y};
    StartRoutine(Float());
}

void GetCoinAmountTextDisplay::PlaceAt(Vec3 position) {
    if (auto* rect = GetComponent<RectTransform>())
        rect->anchoredPosition = {position.x, position.y};
    else
        GetTransform().SetPosition(position);
}

Routine GetCoinAmountTextDisplay::Float() {
    const Vec3 from{0, startHeight, 0};
    const Vec3 to{0, startHeight + endHeight, 0};
    double t = 0;
    while (true) {
        // A life of 0 (or less, or not a number) ends at once.
        if (!(t < lifeTime)) {
            GetEngine().Destroy(GetGameObject());
            co_return;
        }
        const float u = std::clamp(static_cast<float>(t / lifeTime), 0.0f, 1.0f);
        // Smoothstep: slow at both ends. With a rise of 50, a quarter of the time gives s =
        // 0.15625 and 7.8 units, half the time gives 25.
        const float s = 3 * u * u - 2 * u * u * u;
        PlaceAt(startPos + from + (to - from) * s);
        co_await NextFrame{};
        // Time is added after the wait, so the first placement is at exactly startHeight.
        t += GetEngine().GetTime().deltaTime;
    }
}
