/*
 * Reads the first-run lesson from the scene's JSON and checks it against the canvas, so a wrong
 * name or value stops the load and not the lesson. Sizes, times and captions left out of the data
 * keep the struct's defaults, while the steps must be there with a title and a text. Step names
 * are checked both ways: first unknown keys are refused, then the known steps are read one by one.
 */
#include "scenes/LessonLayout.h"

#include "platform/JsonAsset.h"
#include "scenes/SceneLayout.h"

namespace {

std::string Text(const JsonAsset& asset, const std::string& at) {
    std::string text = asset.String(at);
    if (text.empty()) asset.Fail(at, "expected a non-empty text");
    return text;
}

// An absent field gives `otherwise` without a range check. The test is written as a negated
// "inside" so that NaN fails too. The message casts the bounds to int, which suits whole numbers;
// a bound of 0.5 would be shown as 0.
float Between(const JsonAsset& asset, const std::string& at, float otherwise, float min, float max) {
    if (!asset.Has(at)) return otherwise;
    const float value = asset.Float(at);
    if (!(value >= min && value <= max))
        asset.Fail(at, "expected a number from " + std::to_string(static_cast<int>(min)) + " to " +
                           std::to_string(static_cast<int>(max)));
    return value;
}

}  // namespace

LessonLayout LessonLayout::FromJson(const JsonAsset& asset, const std::string& pointer, const CanvasLayout& canvas,
                                    const std::string& canvasPointer) {
    LessonLayout lesson;
    asset.Object(pointer);
    // The lesson's elements: the buttons must be buttons, the rest must be there.
    canvas.Require(asset, canvasPointer, {ROOT, TITLE, LINE, SKIP_CAPTION, REPLAY_CAPTION}, false);
    canvas.Require(asset, canvasPointer, {BUBBLE, NEXT_BUTTON, SKIP_BUTTON, REPLAY_BUTTON}, true);
    const UiElementLayout* root = canvas.root.Find(ROOT);

    lesson.minimumSeconds = Between(asset, pointer + "/minimumSeconds", lesson.minimumSeconds, 0, 10);
    lesson.healthFloor = Between(asset, pointer + "/healthFloor", lesson.healthFloor, 0, 1);
    lesson.titleSize = Between(asset, pointer + "/titleSize", lesson.titleSize, 8, 200);
    lesson.textSize = Between(asset, pointer + "/textSize", lesson.textSize, 8, 200);
    if (asset.Has(pointer + "/skipLabel")) lesson.skipLabel = Text(asset, pointer + "/skipLabel");
    if (asset.Has(pointer + "/replayLabel")) lesson.replayLabel = Text(asset, pointer + "/replayLabel");

    const std::string steps = pointer + "/steps";
    // Catches a misspelt step by its own name, before the loop below would report the proper one
    // as missing.
    for (const auto& [name, value] : asset.Object(steps).items())
        if (!LessonStepFromName(name.c_str()))
            asset.Fail(steps, "unknown step '" + name + "' (expected swipe, merge, complete, repair and skip)");
    // Steps are stored by their LessonStep value, so their order in the JSON does not matter.
    for (int32_t i = 0; i < LESSON_STEP_COUNT; ++i) {
        const std::string at = steps + "/" + LessonStepName(static_cast<LessonStep>(i));
        asset.Object(at);
        LessonStepLayout& step = lesson.steps[static_cast<std::size_t>(i)];
        step.title = Text(asset, at + "/title");
        step.text = Text(asset, at + "/text");
        // Highlights are optional: without the field the step's `show` stays empty.
        if (!asset.Has(at + "/show")) continue;
        const auto& show = asset.Array(at + "/show");
        for (std::size_t k = 0; k < show.size(); ++k) {
            const std::string where = at + "/show/" + std::to_string(k);
            const std::string element = asset.String(where);
            // The search starts at the lesson's root, so an element elsewhere on the canvas is not
            // accepted. The root itself is refused as well, since a highlight must lie under it.
            const UiElementLayout* found = root ? root->Find(element) : nullptr;
            if (!found || found == root) asset.Fail(where, "no element named '" + element + "' under 'Lesson'");
            // A highlight may lie over the board: it must let a swipe through to the board's pad.
            if (found->button || (found->hasImage && found->raycastTarget))
                asset.Fail(where, "the highlight '" + element + "' must not catch the pointer (raycastTarget false)");
            step.show.push_back(element);
        }
    }
    return lesson;
}
