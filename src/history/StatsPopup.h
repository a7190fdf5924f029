// The stats screen of the title: the player's totals (runs, best wave, best saved, slimes
// saved in all, blocks completed, play time) and a plot of the latest runs, one bar per run
// as high as the wave it reached, the best one in its own colour under a star. An empty
// history shows a line saying so. Filled from the run history each time it opens; its close
// button, a click on its dim background and Esc close it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "scenes/StatsLayout.h"
#include "ui/PopupObject.h"

class GameObject;
class Image;
class Label;
class RectTransform;

class StatsPopup : public PopupObject {
public:
    struct Fields {
        const StatsLayout* layout = nullptr;
        std::array<Label*, StatsLayout::ROW_COUNT> numbers{};  // in the order of the layout's rows
        RectTransform* barsArea = nullptr;    // the bars stand on its bottom edge
        std::vector<Image*> bars;             // one per listed run, from the left (oldest)
        RectTransform* bestMarker = nullptr;  // over the best run's bar
        Label* axisTop = nullptr;             // the wave the top of the plot stands for
        GameObject* empty = nullptr;          // the line shown while no run is kept
        GameObject* legend = nullptr;         // shown while a bar is drawn grey: a left run, not the best
    };
    explicit StatsPopup(Fields fields) : fields(std::move(fields)) {}

    void OnEnable() override;
    void Update() override;

    // What the popup shows, read again from the run history.
    void Refresh();
    const Fields& Parts() const { return fields; }

    // A play time as h:mm:ss ("0:04:05", "12:00:00"), whole seconds, rounded down.
    static std::string FormatPlayTime(double seconds);

private:
    Fields fields;
};
