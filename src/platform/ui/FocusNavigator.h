// Moving between buttons without a pointer (frame step 1, after the pointer events): the
// keyboard and the gamepad (which plays as keys, platform/input/Gamepad.h) focus one button
// of the current focus scope (platform/ui/FocusScope.h) at a time, and the drawer shows it
// with a ring.
//
// - The buttons of the scope are those a player can press now (Pressable), in focus order:
//   a lower Button::focusOrder first, then reading order, rows from the top (centres within
//   half a button's height make one row), each row from the left.
// - Tab moves to the next button, Shift+Tab to the one before, wrapping around; an arrow key
//   moves to the nearest button that way (none that way: it stays). Enter or Space presses the
//   focused button as a tap does (its press clip and sound, then its click), once the scope
//   has been open for PRESS_GUARD_SECONDS of real time, so a key still being hammered when a
//   popup comes up does not press its first button.
// - There is no focus and no ring until a key is used: the first Tab, arrow, Enter or Space
//   only shows the ring (on the button last focused in this scope, else the first), and a
//   scope that opens while the keys are in use (the pause popup opened by Esc, the end popup
//   after a run swiped with the arrows) shows it at once, unless the scope is quiet at first
//   (FocusScope::quietSeconds): its keys then do nothing, and the first key after shows the ring. A focused button that goes while its
//   scope stays (a switch showing its other button in its place) leaves the ring on the
//   nearest button. A pointer going down or moving hides the ring until the next key.
// - A scope without arrow keys (FocusScope::arrowKeys false: the game's HUD, where the arrows
//   swipe the board) is reached by Tab alone: Tab and Shift+Tab show and move the ring, an
//   arrow or WASD hides it, Enter and Space press only while it shows, and it never shows by
//   itself when the scope opens or comes back on top.
// - With no scope open nothing is focused.
// Focus depends only on the input and on what the scenes show, so a replay's keys give the
// same focus and the same presses. Nothing is allocated per frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ObjectHandle.h"
#include "platform/math/Math.h"
#include "platform/render/Rect.h"

class Button;
class Engine;
class FocusScope;
class GameObject;
class Input;

// Where and how the ring is drawn this frame: a rounded outline in screen pixels (origin
// bottom-left), `thickness` wide in `color`, edged on both sides by `edgeWidth` of `edge`
// (the drawer adds a pixel's fade outside those).
struct FocusRing {
    Rect area;  // the outer edge of the ring
    float radius = 0;
    float thickness = 0;
    float edgeWidth = 0;
    Rgba color;
    Rgba edge;
};

class FocusNavigator {
public:
    static constexpr std::size_t MAX_SCOPES = 16;
    static constexpr std::size_t MAX_BUTTONS = 64;  // in one scope; more are not reached
    static constexpr double PRESS_GUARD_SECONDS = 0.5;

    // The ring's looks, in canvas units (scaled with the focused button's canvas).
    struct Style {
        Rgba color{1.0f, 0.82f, 0.25f, 1};  // the gold of the title's stars
        Rgba edge{0.24f, 0.16f, 0.22f, 1};  // the ink of every outline
        float thickness = 8;
        float edgeWidth = 3;
        float padding = 6;  // between the button's rectangle and the ring's inner edge
    };
    Style style;

    explicit FocusNavigator(Engine& engine);

    // Frame step 1: the frame's pointer events and keys.
    void Process(const Input& input);

    // The focused button, or nullptr (the ring shows exactly while there is one).
    Button* Focused() const;
    std::optional<FocusRing> Ring() const;
    // The buttons of the current scope in focus order (made afresh; empty with no scope).
    const std::vector<Button*>& Order();

    // Called by FocusScope as it becomes active and enabled, and as it stops being so.
    void EnterScope(const FocusScope& scope);
    void LeaveScope(const FocusScope& scope);

    // Presses the button as a tap on its centre does: down, up, click and exit to every
    // pointer handler of its object (its press clip and click sound with them).
    static void PressAsTap(Engine& engine, Button& button);

    // A button a player could press now: live and interactable, drawn with some colour on a
    // non-empty rectangle whose centre is on the screen, and the first thing a pointer at its
    // centre reaches.
    static bool Pressable(Engine& engine, const Button& button);

private:
    struct ScopeEntry {
        const FocusScope* scope = nullptr;
        ObjectHandle object;
        ObjectHandle lastFocused;  // the button focused last in it, restored when it is on top again
        bool arrowKeys = true;     // FocusScope::arrowKeys as it was entered
    };
    struct Candidate {
        Button* button = nullptr;
        Vec2 centre;
        float height = 0;
        int32_t order = 0;
        int32_t row = 0;
        uint32_t index = 0;  // the order met in the scope's tree: the last tie-breaker
    };

    const ScopeEntry* TopScope();
    bool InScope(const Button& button, const GameObject& scopeObject) const;
    void Collect(const GameObject& scopeObject);
    void SetFocus(Button* button);
    void FocusFirstOrLast(ScopeEntry& entry, bool nearLost);
    void Step(int by);
    void MoveToward(Vec2 direction);
    void PressFocused();

    Engine* engine;
    std::vector<ScopeEntry> scopes;    // enabling order: the last one is on top
    std::vector<Candidate> candidates;
    std::vector<Button*> order;
    ObjectHandle focusedObject;
    Button* focused = nullptr;
    ObjectHandle currentScope;         // the scope on top in the last frame
    double scopeSince = 0;             // real time it came on top
    bool keysInUse = false;            // a key was pressed since the pointer was last used
    bool wantRing = false;             // the ring is to show as soon as the scope has a button
    bool lostFocus = false;            // the focused button went while its scope stayed on top
    Vec2 focusedAt;                    // the focused button's centre when it was focused
};
