// What every asset library promises its callers beyond loading: an asset keeps its address
// and its index while the library grows or is moved, and of two assets with one key the
// later is the one found.
#include "platform/AssetLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/anim/ClipLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/render/SpriteLibrary.h"

namespace {

template <class Library, class Asset>
void ExpectPlacesAndIndexesKept() {
    Library library;
    std::vector<const Asset*> added;
    for (int i = 0; i < 2000; ++i) {
        Asset asset;
        asset.name = "a/" + std::to_string(i);
        added.push_back(&library.Add(std::move(asset)));
    }
    const Library moved = std::move(library);
    ASSERT_EQ(moved.All().size(), added.size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        EXPECT_EQ(moved.Find("a/" + std::to_string(i)), added[i]);
        EXPECT_EQ(added[i]->id, i);  // what the backends key their textures and samples by
    }
}

TEST(AssetLibraryTest, AnAssetKeepsItsPlaceAndItsIndexAsTheLibraryGrowsAndMoves) {
    {
        SCOPED_TRACE("sprites");
        ExpectPlacesAndIndexesKept<SpriteLibrary, Sprite>();
    }
    {
        SCOPED_TRACE("sounds");
        ExpectPlacesAndIndexesKept<AudioLibrary, AudioClip>();
    }
}

TEST(AssetLibraryTest, OfTwoAssetsWithOneKeyTheLaterIsFound) {
    ClipLibrary library;
    Clip first;
    first.key = "block/Pop";
    first.name = "first";
    Clip second = first;
    second.name = "second";
    const Clip& kept = library.Add(std::move(first));
    library.Add(std::move(second));
    ASSERT_NE(library.Find("block/Pop"), nullptr);
    EXPECT_EQ(library.Find("block/Pop")->name, "second");
    ASSERT_EQ(library.All().size(), 2u);
    EXPECT_EQ(&library.All().front(), &kept);  // still there for whoever holds it
    EXPECT_EQ(library.Find("block/pop"), nullptr);
}

}  // namespace
