// The sound index: every clip of the folder by name with its length, and a broken or
// cut-short file named at start-up rather than played in part.
#include "platform/audio/AudioLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/JsonAsset.h"
#include "support/TempDir.h"

namespace {

// Binary mode keeps line-end bytes as they are, which matters when the copy must match the sound
// byte for byte. A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path SOUNDS = std::filesystem::path(SLIMELANE_TEST_ASSETS) / "sounds";

TEST(AudioLibraryTest, WholeSoundsAreIndexedWithTheirLength) {
    // One sound of each format, since both have to yield a length.
    for (const char* name : {"merge.wav", "music_loop.ogg"}) {
        SCOPED_TRACE(name);
        // A fresh folder holds just this sound. The file keeps its name because the library finds
        // a clip by the name without its extension: merge.wav is "merge".
        TempDir folder;
        folder.Write(name, ReadBytes(SOUNDS / name));
        AudioLibrary library;
        library.LoadFolder(folder.Path());
        const AudioClip* clip = library.Find(std::filesystem::path(name).stem().string());
        // ASSERT leaves the test on a null clip, before the next line reads through it.
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length, 0);
    }
}

TEST(AudioLibraryTest, ABrokenOrCutSoundIsRefusedNamingItsFile) {
    for (const char* name : {"merge.wav", "music_loop.ogg"}) {
        const std::string whole = ReadBytes(SOUNDS / name);
        struct Case {
            const char* what;
            std::string bytes;
        };
        // The last case keeps the start of the file intact, so a check of the header alone would
        // let it through; the loader has to notice that a single byte is gone.
        const Case cases[] = {
            {"empty", ""},
            {"text", "this is no sound\n"},
            {"cut to half", whole.substr(0, whole.size() / 2)},
            {"without its last byte", whole.substr(0, whole.size() - 1)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.what);
            TempDir folder;
            folder.Write(name, c.bytes);
            // A new library and folder per case, so nothing indexed earlier can affect the result.
            AudioLibrary library;
            try {
                library.LoadFolder(folder.Path());
                ADD_FAILURE() << "the broken sound was indexed";
            } catch (const AssetError& e) {
                const std::string message = e.what();
                // Searched for rather than compared whole, so a folder path may stand before the
                // file name.
                EXPECT_NE(message.find(std::string(name) + ": not a whole WAV or Ogg Vorbis file"), std::string::npos)
                    << message;
            }
        }
    }
}

}  // namespace
