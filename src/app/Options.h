// The command line of the slimelane executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string assetDir;
    std::string scene;           // empty: the start-up scene
    std::optional<double> seconds;
    std::optional<float> timeScale;
    std::string script;

    // Parses argv. On --help / --version / an error, fills `exitCode` and `output`
    // (what to print) and returns nothing.
    static std::optional<Options> Parse(int argc, const char* const* argv, int& exitCode, std::string& output);
};
