// The window's renderer: an OpenGL driver that rasterises on the processor is passed over for
// SDL's software renderer unless the player chose the accelerated one; a choice by hand wins;
// the log says why.
#include "platform/render/RendererChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The facts are plain data passed to Decide, so every driver can be tried here without a window or
// a GPU.
TEST(RendererChoiceTest, PicksTheRendererForWhatSdlMadeAndWhatThePlayerChose) {
    struct Case {
        RendererPreference preference;
        RendererFacts facts;
        bool software;
        // Only a fragment of the reason, so the wording around it may change without breaking the
        // case.
        const char* reasonHas;
    };
    // The name of this hardware driver contains "LLVM" too, just as llvmpipe's does. A check for
    // that word alone would push a real GPU onto the software renderer.
    const RendererFacts gpu{true, true, "opengl", false, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"};
    const RendererFacts llvmpipe{true, true, "opengl", false, "llvmpipe (LLVM 15.0.6, 256 bits)"};
    const RendererFacts softpipe{true, true, "opengles2", false, "Gallium 0.4 on softpipe"};
    const RendererFacts swrast{true, true, "opengl", false, "Software Rasterizer (SWRAST)"};
    const RendererFacts intel{true, true, "opengl", false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"};
    // With no OpenGL name there is nothing to recognise as a software rasteriser, so the
    // accelerated renderer is kept and the reason names SDL's own driver instead.
    const RendererFacts noGl{true, true, "direct3d11", false, ""};
    const RendererFacts sdlSoftware{true, true, "software", true, ""};
    const RendererFacts none{true, false, "", false, ""};
    const RendererFacts noGpuDevice{false, false, "", false, ""};
    // Paired below with the accelerated preference: neither the absent device nor the software
    // driver may override the player's choice.
    const RendererFacts noGpuDeviceButLlvmpipe{false, true, "opengl", false, "llvmpipe (LLVM 15.0.6, 256 bits)"};
    // A choice by hand comes before the facts, with one limit: Accelerated still ends in software
    // when no accelerated renderer could be made. Software with the same facts reports the choice
    // as its reason, not the lack.
    const Case cases[] = {
        {RendererPreference::Auto, gpu, false, "radeonsi"},
        {RendererPreference::Auto, intel, false, "UHD Graphics"},
        {RendererPreference::Auto, noGpuDevice, true, "no GPU device"},
        {RendererPreference::Accelerated, noGpuDeviceButLlvmpipe, false, "accelerated chosen by --renderer"},
        {RendererPreference::Auto, noGl, false, "direct3d11"},
        {RendererPreference::Auto, llvmpipe, true, "the OpenGL driver 'llvmpipe (LLVM 15.0.6, 256 bits)' (SDL's opengl) rasterises on the processor"},
        {RendererPreference::Auto, softpipe, true, "softpipe"},
        {RendererPreference::Auto, swrast, true, "SWRAST"},
        {RendererPreference::Auto, sdlSoftware, true, "software one"},
        {RendererPreference::Auto, none, true, "no accelerated renderer"},
        {RendererPreference::Accelerated, llvmpipe, false, "accelerated chosen by --renderer"},
        {RendererPreference::Accelerated, gpu, false, "accelerated chosen by --renderer"},
        {RendererPreference::Accelerated, none, true, "no accelerated renderer"},
        {RendererPreference::Software, gpu, true, "software chosen by --renderer"},
        {RendererPreference::Software, none, true, "software chosen by --renderer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RendererChoice::Name(c.preference)) + " with '" + std::string(c.facts.glRenderer) + "'");
        // The second argument says where the preference came from, and the expected reasons repeat
        // it, as in "software chosen by --renderer".
        const RendererChoice choice = RendererChoice::Decide(c.preference, "--renderer", c.facts);
        EXPECT_EQ(choice.software, c.software);
        EXPECT_NE(choice.reason.find(c.reasonHas), std::string::npos) << choice.reason;
    }
}

TEST(RendererChoiceTest, TheAcceleratedRendererIsMadeOnlyWhenItMayBeKept) {
    struct Case {
        RendererPreference preference;
        bool gpuDevice;
        bool probe;
    };
    // All six combinations. Only Auto depends on the GPU device: Accelerated is tried even without
    // one, and Software makes the trial pointless in either case.
    const Case cases[] = {
        {RendererPreference::Auto, true, true},         {RendererPreference::Auto, false, false},
        {RendererPreference::Accelerated, true, true},  {RendererPreference::Accelerated, false, true},
        {RendererPreference::Software, true, false},    {RendererPreference::Software, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RendererChoice::WorthProbing(c.preference, c.gpuDevice), c.probe)
            << RendererChoice::Name(c.preference) << " gpu " << c.gpuDevice;
}

TEST(RendererChoiceTest, ReadsTheOptionAndThePreference) {
    EXPECT_EQ(RendererChoice::Parse("auto"), RendererPreference::Auto);
    EXPECT_EQ(RendererChoice::Parse("software"), RendererPreference::Software);
    EXPECT_EQ(RendererChoice::Parse("accelerated"), RendererPreference::Accelerated);
    // "opengl" is a driver name, not a preference. Unknown and empty text give nullopt, which
    // leaves the caller to tell a bad option from "auto".
    EXPECT_EQ(RendererChoice::Parse("opengl"), std::nullopt);
    EXPECT_EQ(RendererChoice::Parse(""), std::nullopt);
    // Stored numbers are treated more leniently than option text: 3 and -1 match no choice and
    // become Auto instead of an error.
    const std::pair<int, RendererPreference> values[] = {{0, RendererPreference::Auto},
                                                         {1, RendererPreference::Software},
                                                         {2, RendererPreference::Accelerated},
                                                         {3, RendererPreference::Auto},
                                                         {-1, RendererPreference::Auto}};
    for (const auto& [value, preference] : values) EXPECT_EQ(RendererChoice::FromPreferenceValue(value), preference) << value;
}

}  // namespace
