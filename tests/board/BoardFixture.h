// The game scene with its merge board, and helpers to lay rows and read the board back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "board/MergeBoardInformer.h"
#include "board/MergeSlot.h"
#include "support/GameFixture.h"
#include "traps/TrapTileHub.h"

class BoardFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartScene();
        // Without traps on the lane the trap fixer leaves completed blocks on the board.
        TrapTileHub::Instance->ClearTrapTile();
    }
    MergeBoard& Board() { return *MergeBoard::Instance; }
    MergeBoardInformer& Grid() { return *Board().BoardInformer(); }

    // "Water1 . Fire2 Clear / ..." as the QA script's board command reads it; rows not given
    // are free.
    void Lay(const std::string& rows);
    // The types of a row (y) or a column (x) as words: "Water2 Water2 . .".
    std::string Row(int y);
    std::string Column(int x);
    static std::string Word(const MergeSlot& slot);

    // Swipes as the pad does for each direction on the 4 × 4 board.
    void Swipe(const std::string& direction);
};
