// The board grid: coordinates given at wake-up, slots by coordinate, neighbours, and the
// bounded random draw of a free slot.
#include "board/MergeBoardInformer.h"

#include <gtest/gtest.h>

#include "board/MergeSlot.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "support/TempDir.h"

namespace {

// Loading the scene runs the registered builder, which makes 16 slots and hands them to a 4 × 4
// informer. The pointer is set in the constructor body, after the members' own initialisers, so
// the nullptr default cannot overwrite it.
struct Board {
    Board() {
        engine.Scenes().Register("Board", [this](Engine& e) {
            std::vector<MergeSlot*> slots;
            for (int i = 0; i < 16; ++i)
                slots.push_back(&e.CreateObject("Slot" + std::to_string(i)).AddComponent<MergeSlot>());
            informer = &e.CreateObject("Informer").AddComponent<MergeBoardInformer>(4, 4, slots);
        });
        engine.LoadSceneNow("Board");
    }
    MergeSlot* At(int x, int y) { return informer->GetSlot(x, y); }

    // Declared before the engine, which is built with its path: the directory exists first and is
    // destroyed last.
    TempDir dir;
    Engine engine{EngineDef{1, dir.Path(), {}, 1.0 / 60, false}};
    MergeBoardInformer* informer = nullptr;
};

}  // namespace

TEST(MergeBoardInformerTest, WakeUpGivesEverySlotItsCoordinates) {
    Board board;
    // Slots run row by row, index = y * 4 + x, so 6 = 1 * 4 + 2 lies at (2, 1).
    EXPECT_EQ(board.informer->slots[6]->coordinates, (Vec2i{2, 1}));
    EXPECT_EQ(board.informer->slots[15]->coordinates, (Vec2i{3, 3}));
    EXPECT_EQ(board.At(3, 3), board.informer->slots[15]);
}

TEST(MergeBoardInformerTest, OffTheGridIsNone) {
    Board board;
    // Each axis needs its own bounds: by index alone (4, 0) would give slot 4, the start of the
    // next row, and (-1, 2) slot 7.
    for (Vec2i at : {Vec2i{4, 0}, Vec2i{0, 4}, Vec2i{-1, 2}, Vec2i{2, -1}}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        EXPECT_EQ(board.informer->GetSlot(at), nullptr);
    }
}

TEST(MergeBoardInformerTest, NeighboursInScreenDirections) {
    Board board;
    struct Case {
        Vec2i from, direction;
        std::optional<Vec2i> to;
    };
    // Screen up is {0, 1} but rows count downward, so going up lowers y: (3, 3) leads to (3, 2).
    const Case cases[] = {
        {{0, 0}, {0, 1}, std::nullopt},  {{0, 0}, {0, -1}, Vec2i{0, 1}}, {{0, 0}, {1, 0}, Vec2i{1, 0}},
        {{0, 0}, {-1, 0}, std::nullopt}, {{3, 3}, {0, -1}, std::nullopt}, {{3, 3}, {0, 1}, Vec2i{3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x) + "," + std::to_string(c.from.y) + " towards " +
                     std::to_string(c.direction.x) + "," + std::to_string(c.direction.y));
        MergeSlot* neighbour = board.informer->GetAdjacentSlot(*board.informer->GetSlot(c.from), c.direction);
        if (c.to)
            EXPECT_EQ(neighbour, board.informer->GetSlot(*c.to));
        else
            EXPECT_EQ(neighbour, nullptr);
    }
}

TEST(MergeBoardInformerTest, RandomSlotIsFreeOrNoneWhenTheDrawsMiss) {
    Board board;
    // Setting even a null block makes a slot count as taken, so the board is full without any real
    // blocks.
    for (MergeSlot* slot : board.informer->slots) slot->SetBlock(nullptr);
    EXPECT_EQ(board.informer->GetRandomSlot(), nullptr);  // full board

    // One free slot: 16 draws miss it with probability (15/16)^16 ≈ 0.356.
    board.At(2, 2)->Clear();
    int misses = 0;
    const int tries = 4000;
    for (int i = 0; i < tries; ++i) {
        MergeSlot* drawn = board.informer->GetRandomSlot();
        if (!drawn) ++misses;
        else EXPECT_EQ(drawn, board.At(2, 2));
    }
    // Over 4000 tries the miss rate has a standard deviation of about 0.0076, so 0.04 allows
    // roughly five of them.
    EXPECT_NEAR(static_cast<double>(misses) / tries, 0.356, 0.04);
}
