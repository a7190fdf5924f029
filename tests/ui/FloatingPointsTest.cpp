// The floating points texts: a "+N" rises from the board slot of its merge or over the trap
// of its repair and is gone after its life; a swipe of several merges adds one combo text;
// a storm of gains reuses the texts made at load, the oldest first, and makes no object.
#include "ui/FloatingPoints.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>

#include "app/QaActions.h"
#include "app/QaVerbs.h"
#include "board/MergeBoard.h"
#include "board/MergeBoardInformer.h"
#include "board/MergeSlot.h"
#include "core/PlaySettings.h"
#include "core/RunScore.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"

namespace {

class FloatingPointsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        PlaySettings::Current.points = true;
        StartScene();
        std::ostringstream out;
        ASSERT_EQ(QaVerbs::RunRecorded(*engine, out, {"traps", "none"}), "");
    }
    FloatingPoints& Texts() { return *engine->FindComponent<FloatingPoints>(); }
    std::vector<FloatingPoints::Shown> Showing() {
        std::array<FloatingPoints::Shown, 32> shown;
        const std::size_t count = Texts().Showing(shown.data(), shown.size());
        return {shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(count)};
    }
    // Where a text's pivot is on the screen now.
    static Vec2 ScreenPoint(const FloatingPoints::Shown& shown) {
        return shown.label->GetGameObject().GetComponent<RectTransform>()->ScreenPoint();
    }
};

TEST_F(FloatingPointsTest, AMergesTextRisesFromItsSlotAndGoes) {
    std::array<std::optional<MergeType>, 16> types{};
    types[4] = MergeType::Water1;  // row 1: two blocks that meet in column 0
    types[6] = MergeType::Water1;
    MergeBoard::Instance->LayBoard(types);
    ASSERT_TRUE(QaActions::Swipe(*engine, QaActions::SwipeDirection::Left));
    auto shown = Showing();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].label->Text(), "+10");
    const MergeSlot* slot = MergeBoard::Instance->BoardInformer()->GetSlot(0, 1);
    const Vec2 slotPoint = slot->GetGameObject().GetComponent<RectTransform>()->ScreenPoint();
    const Vec2 start = ScreenPoint(shown[0]);
    EXPECT_NEAR(start.x, slotPoint.x, 1);
    EXPECT_NEAR(start.y, slotPoint.y, 40);  // risen a little in the frame since
    Seconds(0.4);
    EXPECT_NEAR(ScreenPoint(shown[0]).x, slotPoint.x, 1);
    EXPECT_GT(ScreenPoint(shown[0]).y, start.y);
    EXPECT_LT(shown[0].label->color.a, 1.01f);
    Seconds(0.6);
    EXPECT_TRUE(Showing().empty());
    EXPECT_FALSE(shown[0].label->GetGameObject().ActiveSelf());
}

TEST_F(FloatingPointsTest, ARepairsTextRisesOverItsTrap) {
    const Vec3 trap{-3, 5, 0};
    RunScore::Instance->AddRepair(trap, false);
    const auto shown = Showing();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].label->Text(), "+100");
    const Vec2 expected = Camera::Main(*engine)->WorldToScreenPoint(trap, engine->GetScreen());
    EXPECT_NEAR(ScreenPoint(shown[0]).x, expected.x, 1);
    EXPECT_NEAR(ScreenPoint(shown[0]).y, expected.y, 1);
}

// A flood of gains: the texts made at load go round, the oldest reused first; nothing is made.
TEST_F(FloatingPointsTest, ManyGainsReuseTheTextsMadeAtLoad) {
    const std::size_t objects = engine->Objects().size();
    for (int i = 0; i < 40; ++i) {
        RunScore::Instance->AddMerge({100.0f + static_cast<float>(i), 300}, 2, false);
        RunScore::Instance->AddMerge({300.0f, 300}, 3, false);
        RunScore::Instance->EndSwipe();
        Frames(1);
    }
    EXPECT_EQ(engine->Objects().size(), objects);
    const auto shown = Showing();
    const PointsTextLayout& layout = assets.game.points;
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(layout.texts + layout.comboTexts));
    EXPECT_EQ(shown.front().label->Text(), "+20");  // each merge doubled by the swipe's combo
    EXPECT_EQ(shown.back().label->Text(), "COMBO \xC3\x97" "2");
}

}  // namespace
