// The slimelane executable: parse the command line and run the game.
#include <iostream>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    std::string output;
    const auto options = Options::Parse(argc, argv, exitCode, output);
    if (!options) {
        (exitCode == 0 ? std::cout : std::cerr) << output;
        return exitCode;
    }
    return RunApp(*options, std::cout, std::cerr);
}
