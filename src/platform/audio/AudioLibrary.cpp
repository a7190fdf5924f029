/*
 * Registers the sounds of a folder, taking each length from the file's headers without decoding
 * samples. ReadSoundLength loads the whole file and picks the parser by extension; LoadFolder
 * throws at the first file whose length cannot be told. The parsers compare declared sizes with
 * the bytes there are, so a file cut short is refused, not given a wrong length.
 */
#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/JsonAsset.h"
#include "platform/detail/AssetFolder.h"

namespace {

// Built from byte values, so the machine's byte order and the pointer's alignment do not matter:
// 44 AC 00 00 gives 44100.
uint32_t Le32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

bool WavLength(const std::vector<unsigned char>& data, double& seconds) {
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return false;
    uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= data.size()) {
        const uint32_t size = Le32(&data[at + 4]);
        if (std::memcmp(&data[at], "fmt ", 4) == 0 && at + 8 + 16 <= data.size()) {
            // Bytes per second, after the format tag, channel count and sample rate (2 + 2 + 4
            // bytes). It must be known before the "data" chunk, whose size is divided by it.
            byteRate = Le32(&data[at + 8 + 8]);
        } else if (std::memcmp(&data[at], "data", 4) == 0) {
            if (byteRate == 0) return false;
            // Fewer samples than the chunk declares: the file was cut short.
            const std::size_t available = data.size() - (at + 8);
            if (size > available) return false;
            seconds = static_cast<double>(size) / byteRate;
            return true;
        }
        // Chunk bodies are padded to an even size: a 5-byte body at chunk offset 12 puts the next
        // chunk at 12 + 8 + 5 + 1 = 26.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return false;
}

// Ogg Vorbis: the sample rate from the identification header, the length from the granule
// position of the last page, which must be whole and end the stream (a file cut short ends
// on a page without the end-of-stream flag, or in the middle of one).
bool OggLength(const std::vector<unsigned char>& data, double& seconds) {
    // The minimum size also keeps data.size() - 14 below from wrapping around.
    if (data.size() < 58 || std::memcmp(data.data(), "OggS", 4) != 0) return false;
    static constexpr unsigned char VORBIS_ID[7] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    const auto id = std::search(data.begin(), data.end(), std::begin(VORBIS_ID), std::end(VORBIS_ID));
    const std::size_t idAt = static_cast<std::size_t>(id - data.begin());
    if (id == data.end() || idAt + 16 > data.size()) return false;
    // The rate follows the 7-byte signature, a 4-byte version and the channel count.
    const uint32_t rate = Le32(&data[idAt + 12]);
    if (rate == 0) return false;
    // Searches backwards, so the first "OggS" met is taken as the last page.
    for (std::size_t at = data.size() - 14; at-- > 0;) {
        if (std::memcmp(&data[at], "OggS", 4) != 0) continue;
        constexpr unsigned char END_OF_STREAM = 0x04;
        if ((data[at + 5] & END_OF_STREAM) == 0 || at + 27 > data.size()) return false;
        const std::size_t segments = data[at + 26];
        if (at + 27 + segments > data.size()) return false;
        std::size_t body = 0;
        // The body's size is the sum of the segment table: 255, 255 and 40 make 550 bytes.
        for (std::size_t i = 0; i < segments; ++i) body += data[at + 27 + i];
        if (at + 27 + segments + body > data.size()) return false;
        uint64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = (granule << 8) | data[at + 6 + static_cast<std::size_t>(i)];
        // The granule position counts samples: 96000 at a rate of 48000 is 2 seconds.
        seconds = static_cast<double>(granule) / rate;
        return true;
    }
    return false;
}

}  // namespace

bool ReadSoundLength(const std::filesystem::path& file, double& seconds) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return file.extension() == ".ogg" ? OggLength(data, seconds) : WavLength(data, seconds);
}

void AudioLibrary::LoadFolder(const std::filesystem::path& folder) {
    for (const auto& file : AssetFolder::Files(folder, {".wav", ".ogg"})) {
        AudioClip clip;
        if (!ReadSoundLength(file, clip.length)) throw AssetError(file.string() + ": not a whole WAV or Ogg Vorbis file (unreadable or cut short)");
        clip.file = file;
        clip.name = AssetFolder::Key(file, folder);
        Add(std::move(clip));
    }
}
