// The trap patterns: grids of on/off cells, five columns wide and up to five rows high, top
// row first (a pattern of fewer rows fills the trap area from its top line). Each wave the trap spawner draws one at random and lays a trap on every cell that
// is on. Read from assets/traps/TrapPatterns.json (format in docs/formats.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/BlockType.h"

class JsonAsset;
class Random;

struct TrapPatternRow {
    bool col1 = false, col2 = false, col3 = false, col4 = false, col5 = false;

    // Column c from 0 (col1) to 4 (col5).
    bool At(int32_t c) const {
        switch (c) {
            case 0: return col1;
            case 1: return col2;
            case 2: return col3;
            case 3: return col4;
            case 4: return col5;
            default: return false;
        }
    }
};

class TrapPattern {
public:
    static constexpr int32_t SIZE = 5;

    TrapPattern() : rows(SIZE) {}

    int32_t index = 0;
    std::vector<TrapPatternRow> rows;  // top row first

    int32_t TrapCount() const;
};

// One kind of trap a trap can be drawn as: its element.
struct TileData {
    BlockType trapType = BlockType::Water;
};

class TrapPatternTable {
public:
    std::vector<TrapPattern> trapPatterns;

    // A pattern drawn uniformly by position (the index plays no part). The table must not be
    // empty (the loader refuses an empty one).
    const TrapPattern& GetRandomPattern(Random& random) const;
    // The first pattern whose index equals `index`, or nullptr.
    const TrapPattern* GetPattern(int32_t index) const;
    // Numbers the patterns by position.
    void AutoIndexing();

    // Reads {"trapTiles": ["Water", ...], "trapPatterns": [{"rows": ["X...X", ...]}, ...]}:
    // rows of five cells, 'X' on and '.' off, one to five rows. Throws AssetError naming the
    // file and the field (no row or more than five, a row not of five cells, an unknown cell,
    // an unknown element, an empty list).
    static TrapPatternTable FromJson(const JsonAsset& asset, std::vector<TileData>* trapTiles);
    // A pattern from one to five row strings ("X...X"), top row first; false if they are not
    // rows of five 'X'/'.' cells.
    static bool ParseRows(const std::vector<std::string>& rows, TrapPattern& pattern);
};
