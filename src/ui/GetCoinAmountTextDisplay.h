// A rising amount text ("+2.5$"): it starts `startHeight` above its start point, rises by
// `endHeight` with an ease at both ends over `lifeTime` seconds of game time, and then
// destroys its own object. Positions are the canvas units of its layout rectangle.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/math/Math.h"

class Label;

class GetCoinAmountTextDisplay : public Component {
public:
    explicit GetCoinAmountTextDisplay(Label* amountText = nullptr) : amountText(amountText) {}

    float lifeTime = 1;
    float startHeight = 0;
    float endHeight = 50;
    Label* amountText = nullptr;

    void Show(double amount, Vec3 startPos);

    // "+" amount "$", the amount in its shortest plain form with a point as decimal separator
    // ("+2.5$", "+100$", "+0.25$").
    static std::string FormatAmount(double amount);

private:
    Routine Float();
    void PlaceAt(Vec3 position);
    Vec3 startPos;
};
