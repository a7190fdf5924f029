// The slimelane executable: parse the command line and run the game.
#include <iostream>

#include "app/App.h"
#include "app/Options.h"
#include "platform/StartupTimes.h"

int main(int argc, char** argv) {
    StartupTimes::Process();  // the start-up's clock starts here
    int exitCode = 0;
    std::string output;
    const auto options = Options::Parse(argc, argv, exitCode, output);
    if (!options) {
        (exitCode == 0 ? std::cout : std::cerr) << output;
        return exitCode;
    }
    StartupTimes::Process().Mark("command line");
    return RunApp(*options, std::cout, std::cerr);
}
