// Lays a wave's random pattern of elemental traps on the lane. The trap area is anchored at
// the lowest-left painted cell of the lane's background tile map (found once, at wake-up):
// pattern row 4 lies on the anchor's row, row 0 four rows above, columns to the right.
// Traps are laid from the pattern's last row up, left to right within a row, and registered
// in that order in the trap registry; each trap's element is drawn from the trap kinds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/BlockType.h"
#include "platform/Component.h"
#include "platform/math/Math.h"
#include "traps/TrapPattern.h"

class ObjectPoolMaker;
class Tilemap;

class TrapSpawner : public Component {
public:
    static constexpr int32_t RANDOM_FAILED = -1;

    struct Fields {
        ObjectPoolMaker* trapPool = nullptr;
        Tilemap* backGroundTilemap = nullptr;
        Tilemap* trapTileMap = nullptr;
        std::vector<TileData> trapTiles;
        const TrapPatternTable* patternTable = nullptr;
    };

    TrapSpawner() = default;
    explicit TrapSpawner(Fields fields) : fields(std::move(fields)) {}

    // Elements fixed per pattern cell (row * 5 + column), for scripted tests; nullopt: drawn.
    using Elements = std::array<std::optional<BlockType>, 25>;

    std::vector<Vec3i> trapPositions;  // painted background cells: z, then y, then x ascending
    Vec3i anchorPosition{};

    void Awake() override;

    // Lays a random pattern of the table.
    void SpawnTrapByPattern();
    // Lays the given pattern (the QA script's fixed patterns); `elements` may fix elements.
    void SpawnTrapByPattern(const TrapPattern& pattern, const Elements* elements = nullptr);
    // Lays `count` more traps on cells of the trap area that the last pattern left free, each
    // cell drawn at random (the difficulty curve's extra traps).
    void SpawnExtraTraps(int32_t count);

    bool HasAnchor() const { return hasAnchor; }
    int32_t PatternsLaid() const { return patternsLaid; }
    const Fields& GetFields() const { return fields; }

private:
    void InitTrapPositions();
    void SpawnTrap(int32_t row, int32_t col, std::optional<BlockType> element);

    Fields fields;
    bool hasAnchor = false;
    int32_t patternsLaid = 0;
    std::array<bool, 25> laidCells{};  // the cells (row * 5 + column) the last pattern laid
};
