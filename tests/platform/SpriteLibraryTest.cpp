// The sprite index: every picture of the folder by name, and a broken or cut-short file named
// at start-up rather than drawn as nothing later.
#include "platform/render/SpriteLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/JsonAsset.h"
#include "support/TempDir.h"

namespace {

// Binary mode and stream-buffer iterators keep each byte as it stands, whitespace included, so a
// prefix taken from the result is a true prefix of the file. A file that cannot be opened comes
// out as an empty string, not as an error.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path SHIPPED = std::filesystem::path(SLIMELANE_TEST_ASSETS) / "sprites/blocks/Water1.png";

TEST(SpriteLibraryTest, AWholePictureIsIndexedByItsName) {
    TempDir folder;
    std::filesystem::create_directories(folder / "blocks");
    // The index name is the path below the loaded folder without its extension: blocks/Water1.png
    // is found as "blocks/Water1".
    folder.Write("blocks/Water1.png", ReadBytes(SHIPPED));
    SpriteLibrary library;
    library.LoadFolder(folder.Path());
    ASSERT_NE(library.Find("blocks/Water1"), nullptr);
    EXPECT_GT(library.Find("blocks/Water1")->width, 0);
}

TEST(SpriteLibraryTest, ABrokenPictureIsRefusedNamingItsFile) {
    const std::string whole = ReadBytes(SHIPPED);
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    // The first two hold no PNG data at all, the last two start as a real PNG and stop early, and
    // each pair has its own message. Dropping a single byte shows that the check reaches the very
    // end of the file.
    const Case cases[] = {
        {"empty", "", "not a readable PNG image"},
        {"text", "this is no picture\n", "not a readable PNG image"},
        {"cut to half", whole.substr(0, whole.size() / 2), "the PNG image is cut short"},
        {"without its last byte", whole.substr(0, whole.size() - 1), "the PNG image is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        std::filesystem::create_directories(folder / "blocks");
        folder.Write("blocks/Water1.png", c.bytes);
        SpriteLibrary library;
        try {
            library.LoadFolder(folder.Path());
            // Reached only when LoadFolder returns normally. The handler below takes AssetError
            // alone, so an exception of another type also fails the test.
            ADD_FAILURE() << "the broken picture was indexed";
        } catch (const AssetError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("blocks/Water1.png: "), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

}  // namespace
