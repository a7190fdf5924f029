// Turns one finger gesture on the board into one board move: where the pointer went down and
// where it came up give the dominant axis and the direction. Any movement counts; a gesture
// is taken only while the game is playing and the board is not waiting. Arrow keys and WASD
// are gestures too: each press is one swipe in that direction, through the same gates.
// With swipe buffering on, one swipe made while the board waits or during the wave banner is
// kept (a later one replaces it) and carried out as soon as the board takes moves again.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerHandler.h"

class BoardNudge;
class MergeBoard;
class MergeBoardInformer;

class BlockSlideControlPad : public Component, public PointerHandler {
public:
    static inline thread_local BlockSlideControlPad* Instance = nullptr;

    BlockSlideControlPad() = default;
    // `nudge` (optional) shows the player a swipe that changed nothing.
    BlockSlideControlPad(MergeBoard* mergeBoard, MergeBoardInformer* boardInformer, BoardNudge* nudge = nullptr)
        : mergeBoard(mergeBoard), boardInformer(boardInformer), nudge(nudge) {}

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

    void Awake() override { RegisterInstance(Instance); }
    void Update() override;
    void OnDisable() override { Cancel(); }
    void OnApplicationPause(bool paused) override {
        if (paused) Cancel();
    }

    // A gesture in progress ends with no move (the pointer was lost).
    void Cancel();
    bool GestureStarted() const { return touchStarted; }
    // The swipe kept for later: a unit direction, or zero when none is kept.
    Vec2 BufferedSwipe() const { return buffered; }

private:
    void Move();
    // Carries out a swipe in `direction` (a unit vector on one axis) on the board.
    void CarryOut(Vec2 direction);
    bool BoardTakesMoves() const;

    MergeBoard* mergeBoard = nullptr;
    MergeBoardInformer* boardInformer = nullptr;
    BoardNudge* nudge = nullptr;
    bool touchStarted = false;
    bool touchEnded = false;
    Vec2 startPos{};
    Vec2 endPos{};
    Vec2 buffered{};
    uint32_t bufferedRun = 0;  // the run the kept swipe was made in: a restart drops it
};
