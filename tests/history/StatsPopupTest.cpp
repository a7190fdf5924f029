// The title's stats screen: its button shows while the history is kept, the popup shows the
// totals and one bar per listed run with the best one marked, an empty history says so, and
// the close button and Esc close it.
#include "history/StatsPopup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/PlaySettings.h"
#include "history/RunHistory.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"

namespace {

class StatsPopupTest : public GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        RunHistory::EnableByDefault(false);
    }
    // Starts the title with the history kept and holding `runs` (wave, saved, abandoned).
    void StartWith(const std::vector<std::tuple<int, int, bool>>& runs) {
        Keep(runs);
        StartScene("Title");
    }
    // Writes a history of `runs` and has the next title keep it.
    void Keep(const std::vector<std::tuple<int, int, bool>>& runs) {
        HistoryData data;
        for (const auto& [wave, saved, abandoned] : runs) {
            RunRecord record;
            record.wave = wave;
            record.saved = saved;
            record.blocks = 1;
            record.playSeconds = 1234.5;
            record.abandoned = abandoned;
            data.Add(record);
        }
        dataDir.Write("history.json", data.ToJson());
        RunHistory::EnableByDefault();
    }
    Rect ScreenRect(const char* name) { return engine->FindObject(name)->GetComponent<RectTransform>()->ScreenRect(); }
    StatsPopup& Popup() { return *engine->FindComponent<StatsPopup>(true); }
    std::string Number(std::size_t row) { return Popup().Parts().numbers[row]->Text(); }
    std::vector<const Image*> ShownBars() {
        std::vector<const Image*> shown;
        for (const Image* bar : Popup().Parts().bars)
            if (bar->GetGameObject().ActiveInHierarchy()) shown.push_back(bar);
        return shown;
    }
    void Escape() {
        engine->GetInput().QueueKey(Key::Escape, true);
        Frames(1);
        engine->GetInput().QueueKey(Key::Escape, false);
        Frames(1);
    }
};

TEST_F(StatsPopupTest, ShowsTheTotalsAndOneBarPerRunWithTheBestMarked) {
    StartWith({{3, 10, false}, {9, 25, false}, {5, 40, true}, {9, 12, false}, {2, 1, false}});
    Press("StatsButton");
    Frames(1);
    ASSERT_TRUE(Popup().IsOpen());
    EXPECT_EQ(Number(0), "5");       // runs
    EXPECT_EQ(Number(1), "9");       // best wave
    EXPECT_EQ(Number(2), "40");      // best saved
    EXPECT_EQ(Number(3), "88");      // saved in all
    EXPECT_EQ(Number(4), "5");       // blocks
    EXPECT_EQ(Number(5), "1:42:52"); // 5 × 1234.5 s
    EXPECT_FALSE(Popup().Parts().empty->ActiveInHierarchy());
    EXPECT_EQ(Popup().Parts().axisTop->Text(), "9");

    const auto bars = ShownBars();
    ASSERT_EQ(bars.size(), 5u);
    const StatsLayout& layout = assets.title.stats;
    // The latest of the two best runs is marked; a run left unfinished has its own colour.
    EXPECT_EQ(bars[3]->color, layout.bestBar);
    EXPECT_EQ(bars[1]->color, layout.bar);
    EXPECT_EQ(bars[2]->color, layout.abandonedBar);
    EXPECT_TRUE(Popup().Parts().legend->ActiveInHierarchy());  // says what the grey bar is
    const auto height = [](const Image* bar) { return bar->GetGameObject().GetComponent<RectTransform>()->sizeDelta.y; };
    const float full = Popup().Parts().barsArea->sizeDelta.y;
    EXPECT_FLOAT_EQ(height(bars[3]), full);
    EXPECT_FLOAT_EQ(height(bars[0]), full * 3 / 9);
    // Left to right in the order they were played.
    const auto left = [](const Image* bar) { return bar->GetGameObject().GetComponent<RectTransform>()->anchoredPosition.x; };
    EXPECT_LT(left(bars[0]), left(bars[1]));
    const RectTransform* marker = Popup().Parts().bestMarker;
    ASSERT_TRUE(marker->GetGameObject().ActiveInHierarchy());
    EXPECT_GT(marker->anchoredPosition.x, left(bars[3]));
    EXPECT_LT(marker->anchoredPosition.x, left(bars[4]));

    Escape();
    EXPECT_FALSE(Popup().IsOpen());
    Press("StatsButton");
    Press("StatsCloseButton");
    EXPECT_FALSE(Popup().IsOpen());
}

// The best points have a row of their own, shown only while the run's points are kept.
TEST_F(StatsPopupTest, TheBestPointsShowWhileThePointsAreKept) {
    for (const bool points : {false, true}) {
        SCOPED_TRACE(points);
        PlaySettings::Current.points = points;
        HistoryData data;
        for (const int32_t made : {400, 2500, 900}) {
            RunRecord record;
            record.wave = 2;
            record.points = made;
            data.Add(record);
        }
        dataDir.Write("history.json", data.ToJson());
        RunHistory::EnableByDefault();
        StartScene("Title");
        Press("StatsButton");
        Frames(1);
        const Label* number = Popup().Parts().numbers[StatsLayout::POINTS_ROW];
        EXPECT_EQ(number->Text(), "2500");
        EXPECT_EQ(number->GetGameObject().ActiveInHierarchy(), points);
        EXPECT_EQ(Number(0), "3");
        engine.reset();
        RunHistory::EnableByDefault(false);
    }
}

TEST_F(StatsPopupTest, AnEmptyHistorySaysSo) {
    StartWith({});
    Press("StatsButton");
    Frames(1);
    EXPECT_TRUE(Popup().Parts().empty->ActiveInHierarchy());
    EXPECT_EQ(Popup().Parts().empty->GetComponentInChildren<Label>()->Text(), "No runs yet");
    EXPECT_TRUE(ShownBars().empty());
    EXPECT_FALSE(Popup().Parts().bestMarker->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(Popup().Parts().legend->ActiveInHierarchy());
    EXPECT_EQ(Number(0), "0");
    EXPECT_EQ(Number(5), "0:00:00");
}

TEST_F(StatsPopupTest, TheButtonShowsWhileTheHistoryIsKept) {
    StartScene("Title");
    GameObject* button = engine->FindObject("StatsButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->ActiveInHierarchy());
    RunHistory::Instance->SetEnabled(true);
    EXPECT_TRUE(button->ActiveInHierarchy());
    RunHistory::Instance->SetEnabled(false);
    EXPECT_FALSE(button->ActiveInHierarchy());
    // The continue button is laid out but hidden.
    GameObject* resume = engine->FindObject("ContinueButton");
    ASSERT_NE(resume, nullptr);
    EXPECT_FALSE(resume->ActiveInHierarchy());
}

// The legend lists what a grey bar means only while a grey bar is drawn: a left run that is
// also the best listed one is drawn orange, so it alone brings no legend.
TEST_F(StatsPopupTest, TheLegendListsLeftEarlyOnlyWhileABarIsGrey) {
    struct Case {
        const char* what;
        std::vector<std::tuple<int, int, bool>> runs;
        bool legend;
    };
    const Case cases[] = {
        {"no run left early", {{3, 1, false}, {5, 2, false}}, false},
        {"a left run that is not the best", {{3, 1, true}, {5, 2, false}}, true},
        {"the only left run is the best", {{3, 1, false}, {5, 2, true}}, false},
        {"the best and another run left", {{3, 1, true}, {5, 2, true}}, true},
        {"one run, left early", {{4, 1, true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(c.runs);
        Press("StatsButton");
        Frames(1);
        const StatsLayout& layout = assets.title.stats;
        bool grey = false;
        for (const Image* bar : ShownBars()) grey = grey || bar->color == layout.abandonedBar;
        EXPECT_EQ(grey, c.legend);
        EXPECT_EQ(Popup().Parts().legend->ActiveInHierarchy(), c.legend);
        EXPECT_EQ(engine->FindObject("StatsLegendCaptionText")->GetComponent<Label>()->Text(), "LEFT EARLY");
        engine.reset();
    }
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The best run's star stands over its bar, inside the plot, clear of every caption of the
// plot (the axis's name and top number, the runs' caption, the legend), wherever the best run
// is listed.
TEST_F(StatsPopupTest, TheBestRunsStarCoversNoCaption) {
    struct Case {
        const char* what;
        std::size_t runs;
        std::size_t best;
    };
    const Case cases[] = {{"the first of 30", 30, 0}, {"the second of 30", 30, 1}, {"the middle of 30", 30, 15},
                          {"the last of 30", 30, 29}, {"a single run", 1, 0},       {"the last of 3", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::tuple<int, int, bool>> runs;
        for (std::size_t i = 0; i < c.runs; ++i) runs.emplace_back(i == c.best ? 20 : 3, 1, i % 2 == 1);
        StartWith(runs);
        Press("StatsButton");
        Frames(1);
        ASSERT_TRUE(Popup().Parts().bestMarker->GetGameObject().ActiveInHierarchy());
        const Rect star = ScreenRect("StatsBestMarker");
        const Rect plot = ScreenRect("StatsPlot");
        EXPECT_GE(star.x, plot.x);
        EXPECT_LE(star.x + star.width, plot.x + plot.width);
        EXPECT_LE(star.y + star.height, plot.y + plot.height);
        for (const char* caption : {"StatsAxisCaption", "StatsAxisTop", "StatsRunsCaption", "StatsLegend"})
            EXPECT_FALSE(Overlap(star, ScreenRect(caption))) << caption;
        // Nor do the captions cover each other.
        EXPECT_FALSE(Overlap(ScreenRect("StatsAxisCaption"), ScreenRect("StatsLegend")));
        EXPECT_FALSE(Overlap(ScreenRect("StatsAxisCaption"), ScreenRect("StatsAxisTop")));
        engine.reset();
    }
}

// WCAG's contrast ratio of two opaque colours.
double Contrast(Rgba a, Rgba b) {
    const auto channel = [](float c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](Rgba c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// On the plot's light ground, the grey of a left run (its bar and the legend's mark) stands out
// as a graphic should (3 : 1 at least), and every text of the plot reads as text should (4.5 : 1).
TEST_F(StatsPopupTest, TheGreyAndTheTextsStandOutFromThePlot) {
    StartWith({{3, 1, true}, {5, 2, false}});
    Press("StatsButton");
    Frames(1);
    const Rgba ground = engine->FindObject("StatsPlot")->GetComponent<Image>()->color;
    const Rgba grey = engine->FindObject("StatsLegendMark")->GetComponent<Image>()->color;
    EXPECT_EQ(grey, assets.title.stats.abandonedBar);
    EXPECT_GE(Contrast(grey, ground), 3.0);
    for (const char* text : {"StatsAxisCaptionText", "StatsAxisTopText", "StatsRunsCaptionText", "StatsLegendCaptionText"})
        EXPECT_GE(Contrast(engine->FindObject(text)->GetComponent<Label>()->color, ground), 4.5) << text;
}

// The legend drawn by the software renderer, as a player sees it: its letters (capitals, no
// descenders) stand at least 18 pixels tall on a 1280 × 592 screen and never under 14 on the
// smallest screens the game fits (800 × 600).
TEST_F(StatsPopupTest, TheLegendIsReadableOnSmallScreens) {
    struct Case {
        int width, height;
        int leastPixels;
    };
    for (const Case c : {Case{1280, 592, 18}, Case{800, 600, 14}, Case{2340, 1080, 18}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Keep({{3, 1, true}, {5, 2, false}});
        EngineDef def;
        def.dataDirectory = dataDir.Path();
        def.seed = 1;
        def.assetDirectory = SLIMELANE_TEST_ASSETS;
        engine = std::make_unique<Engine>(def);
        std::string error;
        auto backend = SdlOffscreenBackend::Create(c.width, c.height, std::filesystem::path(SLIMELANE_TEST_ASSETS) / "fonts",
                                                   error);
        ASSERT_TRUE(backend) << error;
        engine->SetBackend(backend.get());
        engine->LoadMedia();
        Scenes::RegisterAll(*engine, assets);
        ASSERT_TRUE(engine->LoadSceneNow("Title"));
        Frames(2);
        Press("StatsButton");
        Frames(2);
        ASSERT_TRUE(Popup().Parts().legend->ActiveInHierarchy());
        const Rect caption = ScreenRect("StatsLegendCaption");
        int top = -1, bottom = -1;
        for (int y = static_cast<int>(caption.y); y < static_cast<int>(caption.y + caption.height); ++y) {
            bool ink = false;
            for (int x = static_cast<int>(caption.x); x < static_cast<int>(caption.x + caption.width) && !ink; ++x) {
                const uint32_t pixel = backend->PixelAt(x, c.height - 1 - y);
                ink = (pixel >> 16) < 150 && ((pixel >> 8) & 0xff) < 120 && (pixel & 0xff) < 100;
            }
            if (!ink) continue;
            if (bottom < 0) bottom = y;
            top = y;
        }
        ASSERT_GE(bottom, 0) << "no letter of the legend was drawn";
        EXPECT_GE(top - bottom + 1, c.leastPixels);
        engine.reset();  // objects go before the backend that drew them
    }
}

TEST(StatsPopupPlayTime, ReadsAsHoursMinutesAndSeconds) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00:00"}, {59.99, "0:00:59"}, {61, "0:01:01"}, {3600, "1:00:00"}, {45296, "12:34:56"},
        {360000, "100:00:00"}, {-3, "0:00:00"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(StatsPopup::FormatPlayTime(seconds), shown) << seconds;
}

}  // namespace
