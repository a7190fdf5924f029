/*
 * Maps a share of time to a share of the way, settling both ends before choosing a curve.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::OutBack: {
            constexpr float overshoot = 1.70158f;
            const float u = t - 1;
            // At t = 0.5, u is -0.5 and the result about 1.088.
            return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
        }
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
    }
    return t;
}
