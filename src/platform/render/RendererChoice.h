// Which SDL renderer draws the window. An OpenGL driver that rasterises on the processor
// (Mesa's llvmpipe, softpipe or swrast, as on a machine or a virtual display without a GPU)
// spends several cores on what SDL's own software renderer draws on one, blitting into the
// window's framebuffer; so, unless the player chose otherwise, such a driver is passed over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class RendererPreference { Auto, Software, Accelerated };

// What the accelerated renderer SDL made turned out to be.
struct RendererFacts {
    bool gpuDevice = true;         // the system shows a GPU device (Linux: /dev/dri, /dev/nvidia0, /dev/dxg)
    bool made = false;             // SDL could make an accelerated renderer at all
    std::string_view name;         // SDL's name for it: "opengl", "opengles2", ...
    bool software = false;         // SDL itself reports it as a software renderer
    std::string_view glRenderer;   // the OpenGL driver's GL_RENDERER string; empty if not OpenGL
};

struct RendererChoice {
    bool software = false;  // draw with SDL's software renderer into the window's framebuffer
    std::string reason;     // for the log: why

    // The choice for a preference given how the player said it ("--renderer", "the preference
    // Renderer") and what SDL made.
    static RendererChoice Decide(RendererPreference preference, std::string_view chosenBy, const RendererFacts& facts);
    // Whether the accelerated renderer is worth making to learn what it is: not when the
    // choice is software anyway, by hand or because no GPU device is there (an OpenGL driver
    // could then only rasterise on the processor, and making one costs 100 ms or more).
    static bool WorthProbing(RendererPreference preference, bool gpuDevice);
    // Whether this system shows a GPU device; true where it cannot tell (not Linux).
    static bool GpuDevicePresent();
    // True for the names of OpenGL drivers that rasterise on the processor.
    static bool IsSoftwareRasteriser(std::string_view glRenderer);

    // "auto", "software", "accelerated".
    static std::optional<RendererPreference> Parse(std::string_view text);
    static const char* Name(RendererPreference preference);
    // The preference key and its values: 0 auto, 1 software, 2 accelerated (others read as auto).
    static constexpr const char* PREFERENCE_KEY = "Renderer";
    static RendererPreference FromPreferenceValue(int value);
};
