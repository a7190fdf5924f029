// How long the start took, phase by phase, up to the first presented frame: the executable
// marks each phase as it ends (the log, the assets, the window, the engine, the scene, the
// first frame) and the breakdown is logged once as a detail line and, with --startup-report,
// printed. Times count from main(); when the variable SLIMELANE_EXEC_TIME holds the monotonic
// clock's reading in nanoseconds taken just before exec (bench/startup.sh sets it), the time
// from exec to main() is the first phase.
#pragma once

#include <array>
#include <chrono>
#include <string>

class StartupTimes {
public:
    static constexpr int MAX_PHASES = 24;

    // The process's record; its clock starts at the first call (main() makes it).
    static StartupTimes& Process();

    // Ends the phase `name` (a string literal) now. Ignored once Finish has been called.
    void Mark(const char* name);
    // Ends the last phase: the first frame is presented. Later calls do nothing.
    void Finish(const char* name);
    bool Finished() const { return finished; }
    // Milliseconds from exec (or main()) to the last mark.
    double TotalMs() const;
    // "start-up 163 ms to the first presented frame: exec to main 9 ms, log 1 ms, ..."
    std::string Line() const;
    // The same as one JSON object: {"total_ms":163.2,"from":"exec","phases":[{"name":"log","ms":1.0},...]}
    std::string Json() const;

private:
    StartupTimes();
    using Clock = std::chrono::steady_clock;
    struct Phase {
        const char* name = nullptr;
        double ms = 0;
    };
    Clock::time_point last;
    double execToMain = -1;  // < 0: unknown
    double sinceMain = 0;
    std::array<Phase, MAX_PHASES> phases{};
    int count = 0;
    bool finished = false;
};
