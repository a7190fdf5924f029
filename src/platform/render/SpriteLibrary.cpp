/*
 * Loads a folder of PNG files as sprites without decoding their pixels. For each file it reads the
 * size from the header, checks that the closing chunk is there, then names the sprite by its key
 * in the folder and adds it. The first file that fails either check ends the load with an
 * AssetError.
 */
#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "platform/JsonAsset.h"
#include "platform/detail/AssetFolder.h"

// The outputs are written only on success, so after false they hold what they held before.
bool ReadPngSize(const std::filesystem::path& file, int32_t& width, int32_t& height) {
    std::ifstream in(file, std::ios::binary);
    // Covers the 8-byte signature, the first chunk's length and type (4 bytes each), then width
    // and height (4 each), at offsets 16 and 20.
    std::array<unsigned char, 24> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), header.begin())) return false;
    if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R') return false;
    const auto be32 = [&](std::size_t at) {
        // PNG stores numbers high byte first: 0, 0, 1, 44 gives 256 + 44 = 300.
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
               uint32_t{header[at + 3]};
    };
    const uint32_t w = be32(16), h = be32(20);
    // The upper limit also keeps both values within int32_t for the casts below.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

bool EndsWithPngEnd(const std::filesystem::path& file) {
    // The last chunk of every PNG: length 0, type IEND, its fixed CRC.
    static constexpr unsigned char END[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    // Opened at the end, so the read position is the file's size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    // A shorter file would make the seek offset negative.
    if (size < static_cast<std::streamoff>(sizeof END)) return false;
    std::array<unsigned char, sizeof END> tail{};
    in.seekg(size - static_cast<std::streamoff>(sizeof END));
    if (!in.read(reinterpret_cast<char*>(tail.data()), tail.size())) return false;
    // The chunk must be the very last bytes, so a file with data appended after it fails too.
    return std::equal(std::begin(END), std::end(END), tail.begin());
}

void SpriteLibrary::LoadFolder(const std::filesystem::path& folder) {
    for (const auto& file : AssetFolder::Files(folder, {".png"})) {
        Sprite sprite;
        if (!ReadPngSize(file, sprite.width, sprite.height))
            throw AssetError(file.string() + ": not a readable PNG image");
        // Headless runs never decode a picture, so a file cut short would only show in a
        // window, as a sprite drawn as nothing: its missing end is found here instead.
        if (!EndsWithPngEnd(file)) throw AssetError(file.string() + ": the PNG image is cut short (no end chunk)");
        sprite.file = file;
        sprite.name = AssetFolder::Key(file, folder);
        Add(std::move(sprite));
    }
}
