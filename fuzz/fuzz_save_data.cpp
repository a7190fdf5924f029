// Arbitrary bytes as the save file. Whatever the reader accepts must come back unchanged
// through the writer and the reader again, because the game rewrites the file from the value
// it read; a refusal must say why, because the game logs it when it sets the file aside.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "save/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto parsed = SaveData::Parse(text, &error);
    if (!parsed) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::string written = parsed->ToJson();
    const auto reread = SaveData::Parse(written);
    if (!reread || reread->highSlimeSaveCount != parsed->highSlimeSaveCount) __builtin_trap();
    if (reread->ToJson() != written) __builtin_trap();
    return 0;
}
