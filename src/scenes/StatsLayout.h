// The title's stats screen as its scene data gives it (`/stats` of scenes/Title.json): the
// texts, text sizes and colours of the popup and its plot of the latest runs. The elements it
// is built on live in the title's canvas; checked at load.
#pragma once

#include <array>
#include <string>

#include "platform/math/Math.h"

class JsonAsset;
struct CanvasLayout;

struct StatsLayout {
    // The canvas elements the stats screen is built on (the buttons' names are the QA
    // script's too).
    static constexpr const char* BUTTON = "StatsButton";            // on the title: opens the popup
    static constexpr const char* BUTTON_CAPTION = "StatsCaption";
    static constexpr const char* POPUP = "StatsPopup";
    static constexpr const char* BACKGROUND = "StatsBackground";    // the dim: a click closes
    static constexpr const char* CLOSE_BUTTON = "StatsCloseButton";
    static constexpr const char* TITLE = "StatsTitle";
    static constexpr const char* PLOT = "StatsPlot";                // the plot's drawing area
    static constexpr const char* BARS = "StatsBars";                // under the plot: the bars' area
    static constexpr const char* BEST_MARKER = "StatsBestMarker";   // made over the best run's bar
    static constexpr const char* AXIS_TOP = "StatsAxisTop";         // the wave at the top of the plot
    static constexpr const char* AXIS_CAPTION = "StatsAxisCaption";
    static constexpr const char* RUNS_CAPTION = "StatsRunsCaption";
    static constexpr const char* EMPTY = "StatsEmpty";              // the line of an empty history
    static constexpr const char* LEGEND = "StatsLegend";            // what a left run's bar looks like
    static constexpr const char* LEGEND_MARK = "StatsLegendMark";   // drawn in the left run's colour
    static constexpr const char* LEGEND_CAPTION = "StatsLegendCaption";
    // The ContinueButton the title also carries (shown and given its action elsewhere).
    static constexpr const char* CONTINUE_BUTTON = "ContinueButton";
    static constexpr const char* CONTINUE_CAPTION = "ContinueCaption";
    // The rows of numbers, in the order of `rows`: the canvas element and the member of
    // `/stats/rows` that gives its caption.
    // The last, the best points, shows only while the run's points are kept.
    static constexpr int ROW_COUNT = 7;
    static constexpr std::array<const char*, ROW_COUNT> ROW_ELEMENTS{
        "StatsRunsRow", "StatsBestWaveRow", "StatsBestSavedRow", "StatsTotalSavedRow", "StatsBlocksRow",
        "StatsPlayTimeRow", "StatsBestPointsRow"};
    static constexpr std::array<const char*, ROW_COUNT> ROW_KEYS{"runsPlayed", "bestWave",        "bestSaved",
                                                                 "totalSaved", "blocksCompleted", "playTime",
                                                                 "bestPoints"};
    static constexpr int POINTS_ROW = 6;

    std::string title = "YOUR RUNS";
    std::string empty = "No runs yet";
    std::string axis = "WAVE";
    std::string runs = "LAST 30 RUNS";
    std::string legend = "LEFT EARLY";
    std::string statsLabel = "STATS";
    std::string continueLabel = "CONTINUE";
    std::array<std::string, ROW_COUNT> rows{"RUNS",   "BEST WAVE", "BEST SAVED", "SAVED IN ALL",
                                            "BLOCKS", "PLAY TIME", "BEST POINTS"};
    float titleSize = 84;  // canvas units
    float textSize = 52;
    float numberSize = 60;
    float axisSize = 38;
    float legendSize = 56;  // the legend's caption: readable on a small screen too
    float buttonSize = 60;
    Rgba ink{0.32f, 0.2f, 0.12f, 1};          // texts on the light panel
    Rgba bar{0.36f, 0.72f, 0.42f, 1};         // a run's bar
    Rgba bestBar{0.96f, 0.55f, 0.18f, 1};     // the best listed run's bar
    Rgba abandonedBar{0.53f, 0.5f, 0.45f, 1}; // a run the player left before it was over
    float barGap = 0.3f;                       // the share of a run's place left empty beside its bar
    float minimumBar = 8;                      // the least height of a bar, canvas units
    std::string markerSprite = "fx/Star";      // the mark over the best run's bar
    std::string markerWhere;                   // "FILE: /pointer" of its name, for the warning
    float markerSize = 60;

    // Reads `pointer` of `asset`; throws AssetError naming the file and the field when a
    // value is malformed or out of range, or an element it needs is not in `canvas`.
    static StatsLayout FromJson(const JsonAsset& asset, const std::string& pointer, const CanvasLayout& canvas,
                                const std::string& canvasPointer);
};
