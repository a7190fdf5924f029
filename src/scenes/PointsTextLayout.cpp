/*
 * Lays the points-text settings of the scene's JSON over the struct's defaults and fails at the
 * path of the first bad value. The canvas elements are checked first, even when the data has no
 * such section.
 */
#include "scenes/PointsTextLayout.h"

#include <cstdio>
#include <string>

#include "platform/JsonAsset.h"
#include "scenes/SceneLayout.h"

namespace {

// A bound as a message shows it: "0.1", "10".
std::string Shown(float number) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 0.1f, slightly more than 0.1 as
    // a double, is shown as "0.1" and 10 as "10".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(number));
    return text;
}

float Between(const JsonAsset& asset, const std::string& at, float otherwise, float min, float max) {
    if (!asset.Has(at)) return otherwise;
    const float value = asset.Float(at);
    // Negating the "inside" test makes NaN fail as well.
    if (!(value >= min && value <= max)) asset.Fail(at, "expected a number from " + Shown(min) + " to " + Shown(max));
    return value;
}

// An absent field leaves `out` with the default it came with; an empty string in the data is an
// error, not a way to hide the text.
void ReadText(const JsonAsset& asset, const std::string& at, std::string& out) {
    if (!asset.Has(at)) return;
    out = asset.String(at);
    if (out.empty()) asset.Fail(at, "expected a non-empty text");
}

void ReadColor(const JsonAsset& asset, const std::string& at, Rgba& out) {
    if (!asset.Has(at)) return;
    const auto& list = asset.Array(at);
    // The length is checked before the parts are read by index. [1, 0.5, 0] is accepted and gets
    // alpha 1.
    if (list.size() != 3 && list.size() != 4) asset.Fail(at, "expected [r, g, b] or [r, g, b, a]");
    Rgba color{asset.Float(at + "/0"), asset.Float(at + "/1"), asset.Float(at + "/2"),
               list.size() == 4 ? asset.Float(at + "/3") : 1.0f};
    for (float c : {color.r, color.g, color.b, color.a})
        if (!(c >= 0 && c <= 1)) asset.Fail(at, "expected colour components from 0 to 1");
    // Assigned after the checks, so `out` does not receive a colour that is out of range.
    out = color;
}

}  // namespace

PointsTextLayout PointsTextLayout::FromJson(const JsonAsset& asset, const std::string& pointer,
                                            const CanvasLayout& canvas, const std::string& canvasPointer) {
    PointsTextLayout layout;
    canvas.Require(asset, canvasPointer, {LAYER, PANEL, COUNT, ROW, BEST_BADGE, BEST_CAPTION}, false);
    // The whole section is optional; without it the defaults are returned as they are.
    if (!asset.Has(pointer)) return layout;
    asset.Object(pointer);
    layout.texts = asset.Has(pointer + "/texts") ? asset.Int(pointer + "/texts", 1, 64) : layout.texts;
    layout.comboTexts = asset.Has(pointer + "/comboTexts") ? asset.Int(pointer + "/comboTexts", 1, 16) : layout.comboTexts;
    // Durations must be at least 0.1 and so cannot be zero, while the distances `rise` and
    // `comboLift` may be.
    layout.seconds = Between(asset, pointer + "/seconds", layout.seconds, 0.1f, 10);
    layout.comboSeconds = Between(asset, pointer + "/comboSeconds", layout.comboSeconds, 0.1f, 10);
    layout.rise = Between(asset, pointer + "/rise", layout.rise, 0, 1000);
    layout.comboLift = Between(asset, pointer + "/comboLift", layout.comboLift, 0, 1000);
    layout.size = Between(asset, pointer + "/size", layout.size, 8, 300);
    layout.comboSize = Between(asset, pointer + "/comboSize", layout.comboSize, 8, 300);
    layout.hudSize = Between(asset, pointer + "/hudSize", layout.hudSize, 8, 300);
    ReadText(asset, pointer + "/caption", layout.caption);
    ReadText(asset, pointer + "/rowCaption", layout.rowCaption);
    ReadText(asset, pointer + "/bestBadge", layout.bestBadge);
    ReadColor(asset, pointer + "/color", layout.color);
    ReadColor(asset, pointer + "/comboColor", layout.comboColor);
    return layout;
}
