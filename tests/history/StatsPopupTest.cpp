// The title's stats screen: its button shows while the history is kept, the popup shows the
// totals and one bar per listed run with the best one marked, an empty history says so, and
// the close button and Esc close it.
#include "history/StatsPopup.h"

#include <gtest/gtest.h>

#include "core/PlaySettings.h"
#include "history/RunHistory.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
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
        StartScene("Title");
    }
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

TEST(StatsPopupPlayTime, ReadsAsHoursMinutesAndSeconds) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00:00"}, {59.99, "0:00:59"}, {61, "0:01:01"}, {3600, "1:00:00"}, {45296, "12:34:56"},
        {360000, "100:00:00"}, {-3, "0:00:00"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(StatsPopup::FormatPlayTime(seconds), shown) << seconds;
}

}  // namespace
