/*
 * Decides between SDL's software and accelerated renderers and words the reason for the log. The
 * choice rests on the player's preference, on whether a GPU device is present, and on what the
 * accelerated renderer turned out to be. WorthProbing and Decide must agree: where the first says
 * no, the second answers before it reads any fact about a renderer that was made.
 */
#include "platform/render/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

bool ContainsWord(std::string_view text, std::string_view word) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 127
    // can be, hence the cast to unsigned char first.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const auto found = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                   [&](char a, char b) { return lower(a) == lower(b); });
    return found != text.end();
}

}  // namespace

bool RendererChoice::IsSoftwareRasteriser(std::string_view glRenderer) {
    constexpr std::array<std::string_view, 3> RASTERISERS{"llvmpipe", "softpipe", "swrast"};
    return std::any_of(RASTERISERS.begin(), RASTERISERS.end(),
                       [&](std::string_view name) { return ContainsWord(glRenderer, name); });
}

bool RendererChoice::WorthProbing(RendererPreference preference, bool gpuDevice) {
    // Asking for acceleration by hand probes even without a device; Auto needs one.
    if (preference == RendererPreference::Software) return false;
    return gpuDevice || preference == RendererPreference::Accelerated;
}

bool RendererChoice::GpuDevicePresent() {
#ifdef __linux__
    // With an error code, exists returns false instead of throwing, so a path that can't be
    // examined counts as absent.
    std::error_code error;
    for (const char* device : {"/dev/dri", "/dev/nvidia0", "/dev/dxg"})
        if (std::filesystem::exists(device, error)) return true;
    return false;
#else
    return true;
#endif
}

// The order of the tests matters: the player's word comes before the driver's name, so an
// accelerated preference keeps llvmpipe, while Auto with the same facts falls to software.
RendererChoice RendererChoice::Decide(RendererPreference preference, std::string_view chosenBy,
                                      const RendererFacts& facts) {
    const std::string by(chosenBy);
    if (preference == RendererPreference::Software) return {true, "software chosen by " + by};
    if (preference == RendererPreference::Auto && !facts.gpuDevice)
        return {true, "no GPU device (/dev/dri, /dev/nvidia0, /dev/dxg): OpenGL could only rasterise on the "
                      "processor, which costs several cores; the software renderer draws on one (--renderer "
                      "accelerated tries OpenGL all the same)"};
    if (!facts.made) return {true, "no accelerated renderer could be made"};
    // The driver string is the more telling name, so SDL's own name stands alone only when that
    // string is empty.
    const std::string what = facts.glRenderer.empty()
                                 ? std::string(facts.name)
                                 : "the OpenGL driver '" + std::string(facts.glRenderer) + "' (SDL's " + std::string(facts.name) + ")";
    // Even here the result is software if SDL reports the renderer as one, so the flag matches
    // what will draw.
    if (preference == RendererPreference::Accelerated) return {facts.software, "accelerated chosen by " + by + ": " + what};
    if (facts.software) return {true, "SDL's accelerated renderer is a software one: " + what};
    if (IsSoftwareRasteriser(facts.glRenderer))
        return {true, what + " rasterises on the processor, which costs several cores; the software renderer "
                             "draws on one (--renderer accelerated keeps it)"};
    return {false, "accelerated: " + what};
}

// The match is exact and case-sensitive: "Auto" or an empty text gives nullopt, leaving the caller
// to handle it.
std::optional<RendererPreference> RendererChoice::Parse(std::string_view text) {
    if (text == "auto") return RendererPreference::Auto;
    if (text == "software") return RendererPreference::Software;
    if (text == "accelerated") return RendererPreference::Accelerated;
    return std::nullopt;
}

const char* RendererChoice::Name(RendererPreference preference) {
    switch (preference) {
        case RendererPreference::Software: return "software";
        case RendererPreference::Accelerated: return "accelerated";
        // Leaves the switch for the final return, which also serves a value outside the enum.
        case RendererPreference::Auto: break;
    }
    return "auto";
}

RendererPreference RendererChoice::FromPreferenceValue(int value) {
    if (value == 1) return RendererPreference::Software;
    if (value == 2) return RendererPreference::Accelerated;
    return RendererPreference::Auto;
}
