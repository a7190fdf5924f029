// Runs the game for a parsed command line: sets up the log and the data directory, reads
// the assets (refusing to start on a broken one), registers the scenes, then runs the frame
// loop, a QA script, or a timed headless run. Returns the process exit code:
// 0 success, 1 a QA expectation failed, 2 bad usage or broken assets.
#pragma once

#include <iosfwd>

struct Options;

int RunApp(const Options& options, std::ostream& out, std::ostream& err);
