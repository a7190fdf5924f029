/*
 * Turns stored preferences into a window state that fits the displays, and back. Read checks the
 * raw values and lays them over the defaults, Fit then adjusts the result to the displays, and
 * Store writes a state out, while Holds tells whether the stored keys already match it. The
 * functions keep no state of their own; problems and adjustments are appended to the caller's
 * lists as text.
 */
#include "platform/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The stored whole number under `key`; nothing when it is missing, and nothing with a line
// in `problems` (and `broken` set) when it is not a whole number.
std::optional<int32_t> WholeNumber(const Preferences::Table& stored, const char* key,
                                   std::vector<std::string>& problems, bool& broken) {
    // A missing key is not a problem in itself, so `broken` stays as it was; this lets the two
    // calls for a pair share one flag.
    const auto found = stored.find(key);
    if (found == stored.end()) return std::nullopt;
    if (!found->second.isInteger) {
        problems.push_back(std::string("window preference ") + key + ": expected a whole number; ignored");
        broken = true;
        return std::nullopt;
    }
    return found->second.integer;
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The area the two rectangles share, in 64 bits: a stored position far out on the desktop
// plus a width must not wrap around.
int64_t Overlap(const WindowState& window, const WindowRect& display) {
    // For a display of 1920x1080 at (0, 0) and a window of 400x600 at (1800, 0), the shared strip
    // is 1920 - 1800 = 120 wide, which gives 72000.
    const int64_t left = std::max<int64_t>(window.x, display.x);
    const int64_t right = std::min<int64_t>(int64_t{window.x} + window.width, int64_t{display.x} + display.width);
    const int64_t top = std::max<int64_t>(window.y, display.y);
    const int64_t bottom = std::min<int64_t>(int64_t{window.y} + window.height, int64_t{display.y} + display.height);
    // Both sides are tested before multiplying, because two negative extents would give a positive
    // area. Rectangles that only touch share nothing.
    if (right <= left || bottom <= top) return 0;
    return (right - left) * (bottom - top);
}

}  // namespace

bool WindowPlacement::HasStored(const Preferences::Table& stored) {
    // A key counts even when its value is unusable.
    for (const char* key : {WIDTH_KEY, HEIGHT_KEY, X_KEY, Y_KEY, FULLSCREEN_KEY})
        if (stored.find(key) != stored.end()) return true;
    return false;
}

WindowState WindowPlacement::Read(const Preferences::Table& stored, const WindowState& defaults,
                                  std::vector<std::string>& problems) {
    // Size, position and flag are judged separately, so a bad value in one group does not discard
    // the others.
    WindowState state = defaults;
    bool brokenSize = false, brokenPosition = false, brokenFlag = false;
    const auto width = WholeNumber(stored, WIDTH_KEY, problems, brokenSize);
    const auto height = WholeNumber(stored, HEIGHT_KEY, problems, brokenSize);
    if (width && height) {
        // The range is checked on the stored values before the minimum applies: 0x500 is rejected,
        // while 200x500 is accepted and raised to 320x500.
        if (*width <= 0 || *height <= 0 || *width > MAX_SIDE || *height > MAX_SIDE) {
            problems.push_back("window preferences " + std::string(WIDTH_KEY) + "/" + HEIGHT_KEY + ": " +
                               SizeText(*width, *height) + " is not a window size (each side 1.." +
                               std::to_string(MAX_SIDE) + "); the default size is used");
        } else {
            state.width = std::max<int>(*width, MIN_WIDTH);
            state.height = std::max<int>(*height, MIN_HEIGHT);
            if (state.width != *width || state.height != *height)
                problems.push_back("window preferences " + std::string(WIDTH_KEY) + "/" + HEIGHT_KEY + ": " +
                                   SizeText(*width, *height) + " is smaller than a window may be; raised to " +
                                   SizeText(state.width, state.height));
        }
    } else if ((width || height) && !brokenSize) {
        // Reached with just one usable half. If the other was present but broken, WholeNumber has
        // already reported it, so a second line is held back.
        problems.push_back("window preferences: " + std::string(width ? HEIGHT_KEY : WIDTH_KEY) +
                           " is missing; the default size is used");
    }
    const auto x = WholeNumber(stored, X_KEY, problems, brokenPosition);
    const auto y = WholeNumber(stored, Y_KEY, problems, brokenPosition);
    // Any pair of whole numbers is accepted, negative ones too, since a display may lie left of or
    // above the origin. Whether the place is visible is left to Fit.
    if (x && y) {
        state.hasPosition = true;
        state.x = *x;
        state.y = *y;
    } else if ((x || y) && !brokenPosition) {
        problems.push_back("window preferences: " + std::string(x ? Y_KEY : X_KEY) +
                           " is missing; the window is centred");
    }
    if (const auto fullscreen = WholeNumber(stored, FULLSCREEN_KEY, problems, brokenFlag)) {
        if (*fullscreen == 0 || *fullscreen == 1)
            state.fullscreen = *fullscreen == 1;
        else
            problems.push_back("window preference " + std::string(FULLSCREEN_KEY) + ": " +
                               std::to_string(*fullscreen) + " is neither 0 nor 1; ignored");
    }
    return state;
}

void WindowPlacement::Store(Preferences& preferences, const WindowState& state) {
    preferences.SetInt(WIDTH_KEY, state.width);
    preferences.SetInt(HEIGHT_KEY, state.height);
    if (state.hasPosition) {
        preferences.SetInt(X_KEY, state.x);
        preferences.SetInt(Y_KEY, state.y);
    } else {
        // Old coordinates must go, or the next Read would bring back a position this state does
        // not have, and Holds would report a mismatch.
        preferences.DeleteKey(X_KEY);
        preferences.DeleteKey(Y_KEY);
    }
    preferences.SetInt(FULLSCREEN_KEY, state.fullscreen ? 1 : 0);
}

bool WindowPlacement::Holds(const Preferences::Table& stored, const WindowState& state) {
    const auto holds = [&stored](const char* key, int value) {
        const auto found = stored.find(key);
        return found != stored.end() && found->second.isInteger && found->second.integer == value;
    };
    // Without a position both keys must be absent; a single leftover coordinate already counts as
    // a difference.
    const bool placed = state.hasPosition ? holds(X_KEY, state.x) && holds(Y_KEY, state.y)
                                          : stored.find(X_KEY) == stored.end() && stored.find(Y_KEY) == stored.end();
    return placed && holds(WIDTH_KEY, state.width) && holds(HEIGHT_KEY, state.height) &&
           holds(FULLSCREEN_KEY, state.fullscreen ? 1 : 0);
}

int WindowPlacement::DisplayOf(const WindowState& state, std::span<const WindowRect> displays) {
    if (!state.hasPosition) return -1;
    int best = -1;
    int64_t bestArea = 0;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const int64_t area = Overlap(state, displays[i]);
        // The strict comparison gives a tie to the earlier display, and with a start of 0 a window
        // that overlaps none keeps -1.
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<int>(i);
        }
    }
    return best;
}

WindowState WindowPlacement::Fit(const WindowState& wanted, std::span<const WindowRect> displays, bool keepSize,
                                 std::vector<std::string>& notes) {
    // A display of no area (one being unplugged) is no place for a window.
    std::vector<WindowRect> usable;
    usable.reserve(displays.size());
    for (const WindowRect& display : displays)
        if (display.width > 0 && display.height > 0) usable.push_back(display);
    if (usable.empty()) return wanted;

    WindowState state = wanted;
    // The index refers to `usable`, not to the caller's list, which may hold displays skipped
    // above.
    int index = DisplayOf(state, usable);
    // Recorded before the index falls back to 0, since afterwards a window without a place looks
    // like one on the first display.
    const bool centre = index < 0;
    if (index < 0) {
        if (state.hasPosition)
            notes.push_back("the window's stored place (" + std::to_string(state.x) + ", " + std::to_string(state.y) +
                            ") is on no display; it moves onto the first one");
        index = 0;
    }
    const WindowRect& display = usable[static_cast<std::size_t>(index)];

    if (!keepSize && (state.width > display.width || state.height > display.height)) {
        // The tighter side sets the factor: 1600x740 on 1280x720 gives min(0.8, 0.97) = 0.8, so
        // 1280x592.
        const double scale = std::min(static_cast<double>(display.width) / state.width,
                                      static_cast<double>(display.height) / state.height);
        // The lower bound is capped by the display, because clamp requires it not to exceed the
        // upper one: a display 300 wide gives 300 to 300. The minimum can change the shape:
        // 3200x200 on 1600x900 scales to 1600x100 and ends as 1600x180.
        const int width = std::clamp(static_cast<int>(std::lround(state.width * scale)),
                                     std::min(MIN_WIDTH, display.width), display.width);
        const int height = std::clamp(static_cast<int>(std::lround(state.height * scale)),
                                      std::min(MIN_HEIGHT, display.height), display.height);
        // Written before the assignments below, as it quotes the old size.
        notes.push_back("the window's stored size " + SizeText(state.width, state.height) +
                        " is larger than its display (" + SizeText(display.width, display.height) +
                        "); it shrinks to " + SizeText(width, height));
        state.width = width;
        state.height = height;
    }

    if (centre) {
        // Uses the size after shrinking: a window 800 wide on a display 1280 wide at x 1920 lands
        // at 1920 + 240 = 2160.
        state.x = display.x + (display.width - state.width) / 2;
        state.y = display.y + (display.height - state.height) / 2;
    } else {
        // Inside the display, the top-left corner first: a window larger than its display
        // (a size from the command line) keeps its title bar on it.
        const int64_t right = int64_t{display.x} + display.width - state.width;
        const int64_t bottom = int64_t{display.y} + display.height - state.height;
        // The display's own edge is applied last and so wins. A window 400 wide at 1800 on a 1920
        // display moves to 1520; one 1600 wide on a 1280 display has a right limit of -320 and
        // ends at 0.
        state.x = static_cast<int>(std::max<int64_t>(std::min<int64_t>(state.x, right), display.x));
        state.y = static_cast<int>(std::max<int64_t>(std::min<int64_t>(state.y, bottom), display.y));
        if (state.x != wanted.x || state.y != wanted.y)
            notes.push_back("the window reached past its display's edge; it moves to (" + std::to_string(state.x) +
                            ", " + std::to_string(state.y) + ")");
    }
    // Centred or moved, the window now has definite coordinates, which Store will write.
    state.hasPosition = true;
    return state;
}
