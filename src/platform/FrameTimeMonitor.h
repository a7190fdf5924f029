// The window's frame times, watched for the log and the debug overlay: each presented frame
// adds the time since the one before it (what the player sees as smoothness) and the time the
// loop was busy with it (steps, drawing, presenting). Every minute of frames makes one log
// line of percentiles, and the session one more at its end. The lines are formatted into
// buffers of the monitor's own, so watching frames never allocates.
#pragma once

#include <array>
#include <string_view>

#include "platform/FrameTimeStats.h"

class FrameTimeMonitor {
public:
    static constexpr double MINUTE = 60;          // seconds of frames between two log lines
    static constexpr double OVERLAY_EVERY = 0.5;  // seconds between two overlay texts

    // One presented frame: `interval` seconds since the last presented frame, `busy` seconds
    // the loop worked on it.
    void AddFrame(double interval, double busy);

    // True once a minute of frames has been added since the last minute line.
    bool MinuteDue() const { return minuteSeconds >= MINUTE; }
    // "frame times over the last 60 s (3600 frames, 60.0 fps): p50 16.7 ms, p99 17.9 ms,
    // worst 24.1 ms; busy p50 9.2 ms, p99 12.0 ms, worst 15.3 ms"; starts the next minute.
    std::string_view TakeMinuteLine();
    // The same over every frame of the session so far ("frame times over the session ...").
    std::string_view SessionLine();

    // True when the overlay's text was formatted again since the last call (every
    // OVERLAY_EVERY seconds of frames): the frame and busy percentiles of the current minute.
    bool TakeOverlayChange();
    std::string_view OverlayFrameLine() const { return {overlayFrame.data()}; }
    std::string_view OverlayBusyLine() const { return {overlayBusy.data()}; }

    const FrameTimeStats& MinuteFrames() const { return minuteFrames; }
    const FrameTimeStats& SessionFrames() const { return sessionFrames; }

private:
    using Text = std::array<char, 256>;
    static void Format(Text& into, const char* over, double seconds, const FrameTimeStats& frames,
                       const FrameTimeStats& busy);

    FrameTimeStats minuteFrames, minuteBusy, sessionFrames, sessionBusy;
    double minuteSeconds = 0, sessionSeconds = 0, sinceOverlay = 0;
    bool overlayChanged = false;
    Text line{};
    Text overlayFrame{};
    Text overlayBusy{};
};
