/*
 * Adds each frame to two pairs of statistics, one for the current minute and one for the session,
 * and formats them as text on request. The overlay's text is refreshed from the minute's pair as
 * frames arrive. Taking the minute line empties that pair and leaves the session's alone.
 */
#include "platform/FrameTimeMonitor.h"

#include <cstdio>

namespace {

double Ms(double seconds) { return seconds * 1000.0; }

}  // namespace

void FrameTimeMonitor::AddFrame(double interval, double busy) {
    minuteFrames.Add(interval);
    minuteBusy.Add(busy);
    sessionFrames.Add(interval);
    sessionBusy.Add(busy);
    // A zero or negative interval moves none of the clocks, though its frame still went to the
    // statistics above.
    if (interval > 0) {
        minuteSeconds += interval;
        sessionSeconds += interval;
        sinceOverlay += interval;
    }
    // The count of 1 gives a new minute its text at once. Otherwise, frames of 0.2 s refresh it at
    // 0.6 s, and the extra 0.1 s is not carried over.
    if (sinceOverlay >= OVERLAY_EVERY || minuteFrames.Count() == 1) {
        sinceOverlay = 0;
        const double fps = minuteSeconds > 0 ? static_cast<double>(minuteFrames.Count()) / minuteSeconds : 0;
        std::snprintf(overlayFrame.data(), overlayFrame.size(),
                      "FRAME  p50 %.1f  p99 %.1f  worst %.1f ms  %.0f fps", Ms(minuteFrames.Percentile(0.5)),
                      Ms(minuteFrames.Percentile(0.99)), Ms(minuteFrames.Worst()), fps);
        std::snprintf(overlayBusy.data(), overlayBusy.size(),
                      "busy  p50 %.1f  p99 %.1f  worst %.1f ms  over the last %.0f s  (F3 hides)",
                      Ms(minuteBusy.Percentile(0.5)), Ms(minuteBusy.Percentile(0.99)), Ms(minuteBusy.Worst()),
                      minuteSeconds);
        overlayChanged = true;
    }
}

void FrameTimeMonitor::Format(Text& into, const char* over, double seconds, const FrameTimeStats& frames,
                              const FrameTimeStats& busy) {
    // An average over the whole span: 1800 frames in 30 s give 60 fps. With no time counted it is
    // 0, which avoids dividing by zero.
    const double fps = seconds > 0 ? static_cast<double>(frames.Count()) / seconds : 0;
    std::snprintf(into.data(), into.size(),
                  "frame times over %s (%llu frames, %.1f fps): p50 %.1f ms, p99 %.1f ms, worst %.1f ms; "
                  "busy p50 %.1f ms, p99 %.1f ms, worst %.1f ms",
                  over, static_cast<unsigned long long>(frames.Count()), fps, Ms(frames.Percentile(0.5)),
                  Ms(frames.Percentile(0.99)), Ms(frames.Worst()), Ms(busy.Percentile(0.5)), Ms(busy.Percentile(0.99)),
                  Ms(busy.Worst()));
}

std::string_view FrameTimeMonitor::TakeMinuteLine() {
    char over[48];
    std::snprintf(over, sizeof over, "the last %.0f s", minuteSeconds);
    // Formatted before the resets, which wipe the numbers it prints. The returned view points into
    // the buffer SessionLine also writes, so use it before the next call of either.
    Format(line, over, minuteSeconds, minuteFrames, minuteBusy);
    minuteFrames.Reset();
    minuteBusy.Reset();
    minuteSeconds = 0;
    return {line.data()};
}

std::string_view FrameTimeMonitor::SessionLine() {
    char over[48];
    std::snprintf(over, sizeof over, "the session, %.0f s", sessionSeconds);
    Format(line, over, sessionSeconds, sessionFrames, sessionBusy);
    return {line.data()};
}

bool FrameTimeMonitor::TakeOverlayChange() {
    const bool changed = overlayChanged;
    overlayChanged = false;
    return changed;
}
