/*
 * Lays the stats screen's data over the defaults of StatsLayout, after checking that the canvas
 * has the elements the screen is built on. The small readers share one rule: an absent member
 * leaves the output untouched, so the default stands, and a bad one fails the load with its
 * pointer. The canvas checks come first because the test of the bars' area uses an element they
 * have proved to exist.
 */
#include "scenes/StatsLayout.h"

#include <sstream>

#include "platform/JsonAsset.h"
#include "scenes/SceneLayout.h"

namespace {

// Streams the number for the error texts because std::to_string would pad it: 0.9 shows as 0.9,
// not 0.900000, and 200 as 200.
std::string Shown(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// An empty text is an error, not a way to hide a caption; leaving the member out keeps the
// default.
void ReadText(const JsonAsset& asset, const std::string& at, std::string& out) {
    if (!asset.Has(at)) return;
    out = asset.String(at);
    if (out.empty()) asset.Fail(at, "expected a non-empty text");
}

void ReadBetween(const JsonAsset& asset, const std::string& at, float min, float max, float& out) {
    if (!asset.Has(at)) return;
    const float value = asset.Float(at);
    // Both bounds are allowed values, and the negated form refuses a NaN as well. The output is
    // written only after the test.
    if (!(value >= min && value <= max))
        asset.Fail(at, "expected a number from " + Shown(min) + " to " + Shown(max));
    out = value;
}

// Unlike the scene layout's reader of the same name, an absent colour keeps the one already in
// `out`. The list is checked in a local first, so a bad one never reaches the output.
void ReadColor(const JsonAsset& asset, const std::string& at, Rgba& out) {
    if (!asset.Has(at)) return;
    const auto& list = asset.Array(at);
    if (list.size() != 3 && list.size() != 4) asset.Fail(at, "expected [r, g, b] or [r, g, b, a]");
    Rgba color{asset.Float(at + "/0"), asset.Float(at + "/1"), asset.Float(at + "/2"),
               list.size() == 4 ? asset.Float(at + "/3") : 1.0f};
    for (float c : {color.r, color.g, color.b, color.a})
        if (!(c >= 0 && c <= 1)) asset.Fail(at, "expected colour components from 0 to 1");
    out = color;
}

}  // namespace

StatsLayout StatsLayout::FromJson(const JsonAsset& asset, const std::string& pointer, const CanvasLayout& canvas,
                                  const std::string& canvasPointer) {
    StatsLayout stats;
    asset.Object(pointer);
    canvas.Require(asset, canvasPointer,
                   {POPUP, BACKGROUND, TITLE, PLOT, BARS, AXIS_TOP, AXIS_CAPTION, RUNS_CAPTION, EMPTY, LEGEND, LEGEND_MARK, LEGEND_CAPTION,
                    BUTTON_CAPTION, CONTINUE_CAPTION},
                   false);
    // These three must be buttons as well as exist; the elements listed above need only exist.
    canvas.Require(asset, canvasPointer, {BUTTON, CLOSE_BUTTON, CONTINUE_BUTTON}, true);
    for (const char* row : ROW_ELEMENTS) canvas.Require(asset, canvasPointer, {row}, false);
    // The bars are laid in the bars' area by its size: the area must not stretch with its parent.
    const UiElementLayout* bars = canvas.root.Find(BARS);
    // Find cannot give null here, since BARS is among the names required above.
    if (bars->anchorMin != bars->anchorMax || !(bars->size.x > 0) || !(bars->size.y > 0))
        asset.Fail(canvasPointer + "/root",
                   std::string("the element '") + BARS + "' needs one anchor point and a positive size");

    ReadText(asset, pointer + "/title", stats.title);
    ReadText(asset, pointer + "/empty", stats.empty);
    ReadText(asset, pointer + "/axis", stats.axis);
    ReadText(asset, pointer + "/runs", stats.runs);
    ReadText(asset, pointer + "/legend", stats.legend);
    ReadText(asset, pointer + "/statsLabel", stats.statsLabel);
    ReadText(asset, pointer + "/continueLabel", stats.continueLabel);
    if (asset.Has(pointer + "/rows")) {
        const std::string rows = pointer + "/rows";
        // The loop below looks up known keys only, so a misspelt one would be ignored and its
        // default shown. This check turns the typo into a load error.
        for (const auto& [name, value] : asset.Object(rows).items()) {
            bool known = false;
            for (const char* key : ROW_KEYS) known = known || name == key;
            if (!known)
                asset.Fail(rows, "unknown row '" + name +
                                     "' (expected runsPlayed, bestWave, bestSaved, totalSaved, blocksCompleted, playTime)");
        }
        // The index ties each caption to its key and its canvas row: data with only bestWave
        // replaces rows[1] and leaves the other captions at their defaults.
        for (int i = 0; i < ROW_COUNT; ++i) ReadText(asset, rows + "/" + ROW_KEYS[i], stats.rows[i]);
    }
    ReadBetween(asset, pointer + "/titleSize", 8, 200, stats.titleSize);
    ReadBetween(asset, pointer + "/textSize", 8, 200, stats.textSize);
    ReadBetween(asset, pointer + "/numberSize", 8, 200, stats.numberSize);
    ReadBetween(asset, pointer + "/axisSize", 8, 200, stats.axisSize);
    ReadBetween(asset, pointer + "/legendSize", 8, 200, stats.legendSize);
    ReadBetween(asset, pointer + "/buttonSize", 8, 200, stats.buttonSize);
    ReadColor(asset, pointer + "/ink", stats.ink);
    ReadColor(asset, pointer + "/bar", stats.bar);
    ReadColor(asset, pointer + "/bestBar", stats.bestBar);
    ReadColor(asset, pointer + "/abandonedBar", stats.abandonedBar);
    // The upper limit leaves at least a tenth of a run's place for its bar.
    ReadBetween(asset, pointer + "/barGap", 0, 0.9f, stats.barGap);
    ReadBetween(asset, pointer + "/minimumBar", 0, 100, stats.minimumBar);
    ReadText(asset, pointer + "/markerSprite", stats.markerSprite);
    // Set even when the data names no sprite, so a warning about a missing default still points at
    // the field that can replace it.
    stats.markerWhere = asset.Name() + ": " + pointer + "/markerSprite";
    ReadBetween(asset, pointer + "/markerSize", 8, 200, stats.markerSize);
    return stats;
}
