/*
 * Turns the trap JSON into a table of five-column grids and answers lookups on it. FromJson checks
 * each field itself so that a failure can name its exact path, then hands the row strings to
 * ParseRows, which makes its own checks for callers that have only strings. Patterns keep the
 * order of the file. A random draw goes by that position, while GetPattern goes by the index
 * field, which the file may set.
 */
#include "traps/TrapPattern.h"

#include <string>

#include "platform/JsonAsset.h"
#include "platform/Random.h"

int32_t TrapPattern::TrapCount() const {
    int32_t count = 0;
    for (const TrapPatternRow& row : rows)
        for (int32_t c = 0; c < SIZE; ++c) count += row.At(c) ? 1 : 0;
    return count;
}

const TrapPattern& TrapPatternTable::GetRandomPattern(Random& random) const {
    // The size is the exclusive upper bound: 3 patterns give position 0, 1 or 2.
    const int32_t at = random.Range(0, static_cast<int32_t>(trapPatterns.size()));
    return trapPatterns[static_cast<std::size_t>(at)];
}

const TrapPattern* TrapPatternTable::GetPattern(int32_t index) const {
    // The result points into trapPatterns, so adding or removing patterns can leave it dangling.
    for (const TrapPattern& pattern : trapPatterns)
        if (pattern.index == index) return &pattern;
    return nullptr;
}

void TrapPatternTable::AutoIndexing() {
    // Overwrites the indexes read from the file too, after which index and position agree.
    for (std::size_t i = 0; i < trapPatterns.size(); ++i) trapPatterns[i].index = static_cast<int32_t>(i);
}

bool TrapPatternTable::ParseRows(const std::vector<std::string>& rows, TrapPattern& pattern) {
    if (rows.empty() || rows.size() > static_cast<std::size_t>(TrapPattern::SIZE)) return false;
    // A wrong row count returns before this and leaves the pattern untouched; a bad row found
    // below returns false with the pattern already partly overwritten.
    pattern.rows.assign(rows.size(), TrapPatternRow{});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != static_cast<std::size_t>(TrapPattern::SIZE)) return false;
        bool on[TrapPattern::SIZE];
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char cell = rows[r][c];
            if (cell != 'X' && cell != '.') return false;
            on[c] = cell == 'X';
        }
        // The length check above guarantees that all five flags were set: "X...X" gives col1 and
        // col5 true, the other three false.
        pattern.rows[r] = {on[0], on[1], on[2], on[3], on[4]};
    }
    return true;
}

TrapPatternTable TrapPatternTable::FromJson(const JsonAsset& asset, std::vector<TileData>* trapTiles) {
    // With a null trapTiles the element list is neither read nor checked.
    if (trapTiles) {
        trapTiles->clear();
        const auto& kinds = asset.Array("/trapTiles");
        if (kinds.empty()) asset.Fail("/trapTiles", "expected at least one trap element");
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const std::string at = "/trapTiles/" + std::to_string(i);
            const auto type = BlockTypeFromName(asset.String(at));
            // Fail throws, so the dereference further down is reached only with a real element;
            // None is refused like an unknown name.
            if (!type || *type == BlockType::None)
                asset.Fail(at, "unknown element '" + asset.String(at) + "' (expected Water, Fire or Cliff)");
            trapTiles->push_back({*type});
        }
    }
    TrapPatternTable table;
    const auto& patterns = asset.Array("/trapPatterns");
    if (patterns.empty()) asset.Fail("/trapPatterns", "expected at least one pattern");
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        const std::string at = "/trapPatterns/" + std::to_string(p);
        TrapPattern pattern;
        // A pattern without an index takes its position, so the third one gets 2. Given indexes
        // are not checked for duplicates.
        pattern.index = asset.Has(at + "/index") ? asset.Int(at + "/index") : static_cast<int32_t>(p);
        const auto& rows = asset.Array(at + "/rows");
        // Fewer rows than five fill the trap area from its top line; more would lie below it.
        if (rows.empty() || rows.size() > static_cast<std::size_t>(TrapPattern::SIZE))
            asset.Fail(at + "/rows", "expected 1 to 5 rows, got " + std::to_string(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::string rowAt = at + "/rows/" + std::to_string(r);
            const std::string row = asset.String(rowAt);
            if (row.size() != static_cast<std::size_t>(TrapPattern::SIZE))
                asset.Fail(rowAt, "expected 5 cells, got " + std::to_string(row.size()));
            for (char cell : row)
                if (cell != 'X' && cell != '.')
                    asset.Fail(rowAt, std::string("unknown cell '") + cell + "' (X for a trap, . for none)");
        }
        std::vector<std::string> texts;
        for (std::size_t r = 0; r < rows.size(); ++r) texts.push_back(asset.String(at + "/rows/" + std::to_string(r)));
        // The result can be ignored: the checks above have already thrown for everything ParseRows
        // would refuse.
        ParseRows(texts, pattern);
        table.trapPatterns.push_back(std::move(pattern));
    }
    return table;
}
