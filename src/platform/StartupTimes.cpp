/*
 * Times consecutive start-up phases on a steady clock. The first Process call starts the clock and
 * looks for an exec reading in the environment; each Mark then closes the span since the previous
 * one, and Finish closes the last and freezes the record. Line and Json format the same totals and
 * phases, before or after Finish.
 */
#include "platform/StartupTimes.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

StartupTimes& StartupTimes::Process() {
    static StartupTimes times;
    return times;
}

StartupTimes::StartupTimes() : last(Clock::now()) {
    // The launcher's reading of CLOCK_MONOTONIC, the clock steady_clock reads on Linux.
    const char* exec = std::getenv("SLIMELANE_EXEC_TIME");
    if (!exec || !*exec) return;
    char* end = nullptr;
    const long long execNs = std::strtoll(exec, &end, 10);
    timespec now{};
    // Trailing text as in "12x", a non-positive number or a clock failure leaves `execToMain` at
    // -1, unknown.
    if (*end != '\0' || execNs <= 0 || clock_gettime(CLOCK_MONOTONIC, &now) != 0) return;
    const long long nowNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    // A reading later than now is ignored too. 5000000000 against 5009000000 ns gives 9 ms.
    if (nowNs >= execNs) execToMain = static_cast<double>(nowNs - execNs) / 1e6;
}

void StartupTimes::Mark(const char* name) {
    if (finished) return;
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - last).count();
    // Phases abut: marks at 3 and 10 ms give phases of 3 and 7, with `sinceMain` at 10.
    last = now;
    sinceMain += ms;
    if (count < MAX_PHASES) {
        phases[static_cast<std::size_t>(count++)] = {name, ms};
    } else {
        // The name of a 25th phase is dropped but its time stays, so the phases still add up to
        // the total.
        phases[MAX_PHASES - 1].ms += ms;  // past the table the last phase takes the rest
    }
}

void StartupTimes::Finish(const char* name) {
    if (finished) return;
    Mark(name);
    finished = true;
}

// The guard keeps the unknown value -1 out of the sum.
double StartupTimes::TotalMs() const { return sinceMain + (execToMain > 0 ? execToMain : 0); }

std::string StartupTimes::Line() const {
    std::ostringstream out;
    char number[32];
    const auto ms = [&](double value) {
        std::snprintf(number, sizeof number, "%.1f ms", value);
        return number;
    };
    out << "start-up " << ms(TotalMs()) << (finished ? " to the first presented frame" : " so far")
        << (execToMain >= 0 ? " from exec" : " from main()") << ":";
    const char* separator = " ";
    if (execToMain >= 0) {
        out << separator << "exec to main " << ms(execToMain);
        separator = ", ";
    }
    for (int i = 0; i < count; ++i) {
        out << separator << phases[static_cast<std::size_t>(i)].name << " " << ms(phases[static_cast<std::size_t>(i)].ms);
        separator = ", ";
    }
    return out.str();
}

std::string StartupTimes::Json() const {
    std::ostringstream out;
    char number[32];
    // Each call overwrites the shared buffer, so one result must be streamed before the next is
    // made.
    const auto ms = [&](double value) {
        std::snprintf(number, sizeof number, "%.3f", value);
        return number;
    };
    out << "{\"total_ms\":" << ms(TotalMs()) << ",\"from\":\"" << (execToMain >= 0 ? "exec" : "main")
        << "\",\"presented\":" << (finished ? "true" : "false") << ",\"phases\":[";
    const char* separator = "";
    if (execToMain >= 0) {
        out << "{\"name\":\"exec to main\",\"ms\":" << ms(execToMain) << "}";
        separator = ",";
    }
    for (int i = 0; i < count; ++i) {
        out << separator << "{\"name\":\"" << phases[static_cast<std::size_t>(i)].name << "\",\"ms\":"
            << ms(phases[static_cast<std::size_t>(i)].ms) << "}";
        separator = ",";
    }
    out << "]}";
    return out.str();
}
