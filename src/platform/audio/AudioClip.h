// A sound of assets/sounds, known by its name (its path under assets/sounds without the
// extension, e.g. "button_click"). The engine knows its length; the audio device loads the
// samples, keyed by `id`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct AudioClip {
    std::string name;
    std::filesystem::path file;
    double length = 0;  // seconds; 0 when the file's header does not tell
    uint32_t id = 0;
};
