// The merge table: next types and completion, sprites by type, and the authored table.
#include "board/MergeTable.h"

#include <gtest/gtest.h>

#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "platform/render/SpriteLibrary.h"

namespace {

// Fills small merge tables by hand and asks them for the type after a given one, a block's sprite
// and an element's trap sprite, then puts tables read from JSON through loading and the same
// queries. WaterTable and Named supply the hand-made data, so the lookup tests need no asset
// files. For a JSON table the SpriteLibrary has to be filled first, because sprite names are
// resolved while the table loads. A query that finds nothing answers with an empty optional or a
// null pointer, while bad JSON data throws AssetError.
MergeTable WaterTable(int32_t level) {
    MergeTable table;
    // The level is the place in the order at which a block is complete: at level 4 the step from
    // Water3 to Water4 completes it, at level 3 the step from Water2 to Water3 already does.
    table.SetMergeLevel(level);
    table.blockTypes.push_back({BlockType::Water, {MergeType::Water1, MergeType::Water2, MergeType::Water3, MergeType::Water4}});
    table.blockTypes.push_back({BlockType::Fire, {MergeType::Fire1, MergeType::Fire2, MergeType::Fire3, MergeType::Fire4}});
    return table;
}

// Only the name is set: the tests compare sprites by address or look them up by name, so no
// picture is needed.
Sprite Named(const char* name) {
    Sprite sprite;
    sprite.name = name;
    return sprite;
}

}  // namespace

TEST(MergeTableTest, NextTypeAndCompletion) {
    struct Case {
        int32_t level;
        BlockType element;
        MergeType type;
        MergeType next;
        bool completed;
    };
    // A type that is not in the order acts as if it stood just before the first entry. Its next
    // type is therefore place 1, which completes a block at level 1 but not at level 4.
    const Case cases[] = {
        {4, BlockType::Water, MergeType::Water1, MergeType::Water2, false},
        {4, BlockType::Water, MergeType::Water2, MergeType::Water3, false},
        {4, BlockType::Water, MergeType::Water3, MergeType::Water4, true},
        {4, BlockType::Fire, MergeType::Fire3, MergeType::Fire4, true},
        {3, BlockType::Water, MergeType::Water2, MergeType::Water3, true},
        {3, BlockType::Water, MergeType::Water1, MergeType::Water2, false},
        // A type missing from the order gives the order's first entry.
        {4, BlockType::Water, MergeType::Fire1, MergeType::Water1, false},
        {1, BlockType::Water, MergeType::Fire1, MergeType::Water1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MergeTypeName(c.type)) + " at level " + std::to_string(c.level));
        const auto result = WaterTable(c.level).GetNextType(c.element, c.type);
        // Stops the test on an empty optional, since reading through it below would be undefined
        // behaviour.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->first, c.next);
        EXPECT_EQ(result->second, c.completed);
    }
}

TEST(MergeTableTest, NoNextTypeIsAnErrorLineNotAnIndexPastTheEnd) {
    // Has to exist before the queries, so that it catches the lines they log.
    const LogCapture log;
    const MergeTable table = WaterTable(4);
    EXPECT_FALSE(table.GetNextType(BlockType::Water, MergeType::Water4).has_value());
    // The first query fails because Water4 is the last in its order, this one because the table
    // has no row for Cliff. Each logs one error line.
    EXPECT_FALSE(table.GetNextType(BlockType::Cliff, MergeType::Ground1).has_value());
    EXPECT_EQ(log.ErrorCount(), 2u);
}

TEST(MergeTableTest, SpritesByTypeFirstEntryWins) {
    // The table keeps the addresses of these sprites, so they are declared before it and outlive
    // it.
    const Sprite clear = Named("clear"), first = Named("first"), second = Named("second"), trap = Named("trap");
    MergeTable table;
    table.mergeImages = {{MergeType::Clear, &clear}, {MergeType::Water1, &first}, {MergeType::Water1, &second}};
    table.trapImages = {{BlockType::Fire, &trap}};
    EXPECT_EQ(table.GetSprite(MergeType::Clear), &clear);
    EXPECT_EQ(table.GetSprite(MergeType::Water1), &first);
    EXPECT_EQ(table.GetSprite(MergeType::Fire2), nullptr);
    EXPECT_EQ(table.GetTrapSprite(BlockType::Fire), &trap);
    EXPECT_EQ(table.GetTrapSprite(BlockType::Water), nullptr);
}

TEST(MergeTableTest, TheAuthoredTableClimbsEveryElementToCompletionWithASpriteForEachType) {
    SpriteLibrary sprites;
    sprites.LoadFolder(std::filesystem::path(SLIMELANE_TEST_ASSETS) / "sprites");
    const MergeTable table =
        MergeTable::FromJson(JsonAsset::Load(std::filesystem::path(SLIMELANE_TEST_ASSETS) / "board/MergeTable.json"), sprites);
    EXPECT_NE(table.GetSprite(MergeType::Clear), nullptr);
    for (BlockType element : {BlockType::Water, BlockType::Fire, BlockType::Cliff}) {
        SCOPED_TRACE(BlockTypeName(element));
        MergeType type = FirstMergeType(element);
        int merges = 0;
        // Each answer becomes the next question. The sprite is checked before each merge, so the
        // type that completes the block is left over and gets its own check after the loop.
        for (bool completed = false; !completed; ++merges) {
            EXPECT_NE(table.GetSprite(type), nullptr) << MergeTypeName(type);
            const auto next = table.GetNextType(element, type);
            ASSERT_TRUE(next.has_value());
            type = next->first;
            completed = next->second;
        }
        // Three merges lead from the first type to the fourth, whose enum value lies between 40
        // and 49.
        EXPECT_EQ(merges, 3);
        EXPECT_EQ(static_cast<int32_t>(type) / 10, 4);
        EXPECT_NE(table.GetSprite(type), nullptr);
        EXPECT_NE(table.GetTrapSprite(element), nullptr);
    }
}

TEST(MergeTableTest, LoadingNamesTheBadField) {
    SpriteLibrary sprites;
    // This one known sprite makes 'blocks/Nope' fail, and gives the two level cases a valid
    // picture so that only the level is wrong in them.
    sprites.Add(Named("blocks/Water1"));
    struct Case {
        const char* json;
        const char* error;
    };
    // The last two cases break the same rule but blame different fields. With MergeLevel in the
    // JSON the error points at it; without it the level is 4 and the error points at the merge
    // order that is too short.
    const Case cases[] = {
        {R"({"blockTypes":[{"blockType":"Wood","mergeOrder":["Water1"]}],"mergeImages":[],"trapImages":[]})",
         "t.json: /blockTypes/0/blockType: unknown element 'Wood' (Water, Fire, Cliff)"},
        {R"({"blockTypes":[{"blockType":"Water","mergeOrder":[]}],"mergeImages":[],"trapImages":[]})",
         "t.json: /blockTypes/0/mergeOrder: expected at least one block type"},
        {R"({"blockTypes":[{"blockType":"Water","mergeOrder":["Water9"]}],"mergeImages":[],"trapImages":[]})",
         "t.json: /blockTypes/0/mergeOrder/0: unknown block type 'Water9'"},
        {R"({"blockTypes":[],"mergeImages":[{"mergeType":"Water1","sprite":"blocks/Nope"}],"trapImages":[]})",
         "t.json: /mergeImages/0/sprite: no sprite named 'blocks/Nope' in assets/sprites"},
        {R"({"blockTypes":[],"mergeImages":[]})", "t.json: /trapImages: missing"},
        {R"({"blockTypes":[],"mergeImages":[],"trapImages":[]})",
         "t.json: /mergeImages: expected at least one block picture"},
        {R"({"MergeLevel":3,"blockTypes":[{"blockType":"Water","mergeOrder":["Water1","Water2"]}],)"
         R"("mergeImages":[{"mergeType":"Water1","sprite":"blocks/Water1"}],"trapImages":[]})",
         "t.json: /MergeLevel: a block completes at level 3, but /blockTypes/0/mergeOrder has 2 types: no block of "
         "it could complete"},
        {R"({"blockTypes":[{"blockType":"Water","mergeOrder":["Water1","Water2","Water3"]}],)"
         R"("mergeImages":[{"mergeType":"Water1","sprite":"blocks/Water1"}],"trapImages":[]})",
         "t.json: /blockTypes/0/mergeOrder: a block completes at level 4, but /blockTypes/0/mergeOrder has 3 types: "
         "no block of it could complete"},
    };
    for (const Case& c : cases) {
        try {
            MergeTable::FromJson(JsonAsset::Parse(c.json, "t.json"), sprites);
            // Without this, a table that loads despite its bad field would skip the catch block
            // and pass. It does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}
