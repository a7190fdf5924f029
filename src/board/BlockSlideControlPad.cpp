#include "board/BlockSlideControlPad.h"

#include <cmath>

#include "board/BoardNudge.h"
#include "board/BoardSound.h"
#include "board/MergeBoard.h"
#include "board/MergeBoardInformer.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"

void BlockSlideControlPad::OnPointerDown(const PointerEventData& eventData) {
    if (touchStarted) return;
    touchStarted = true;
    startPos = eventData.position;
}

// An up with no down before it (the down landed elsewhere, or was cancelled) is not a
// gesture: measuring it from an older start would swipe the board by surprise.
void BlockSlideControlPad::OnPointerUp(const PointerEventData& eventData) {
    if (!touchStarted || touchEnded) return;
    touchEnded = true;
    endPos = eventData.position;
    Move();
}

void BlockSlideControlPad::Cancel() {
    touchStarted = false;
    touchEnded = false;
    buffered = {};
}

void BlockSlideControlPad::Update() {
    // A kept swipe waits while the board waits or the wave banner shows; anything else that
    // stops play (a popup, the end of the run, a restart) drops it.
    if (buffered.x != 0 || buffered.y != 0) {
        const GameManager* manager = GameManager::Instance;
        if (BoardTakesMoves() && manager->RunNumber() == bufferedRun) {
            const Vec2 direction = buffered;
            buffered = {};
            CarryOut(direction);
        } else if (!manager || !mergeBoard || !PlaySettings::Current.buffer || manager->RunNumber() != bufferedRun ||
                   !(manager->GameState() == GameState::Playing || manager->BetweenWaves())) {
            buffered = {};
        }
    }
    const Input& input = GetEngine().GetInput();
    Vec2 swipe{};
    if (input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::A)) swipe = {-1, 0};
    else if (input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::D)) swipe = {1, 0};
    else if (input.GetKeyDown(Key::Up) || input.GetKeyDown(Key::W)) swipe = {0, 1};
    else if (input.GetKeyDown(Key::Down) || input.GetKeyDown(Key::S)) swipe = {0, -1};
    else return;
    if (touchStarted) return;  // a finger gesture is under way; it wins
    touchStarted = true;
    touchEnded = true;
    startPos = {0, 0};
    endPos = swipe;
    Move();
}

bool BlockSlideControlPad::BoardTakesMoves() const {
    const GameManager* manager = GameManager::Instance;
    return manager && manager->GameState() == GameState::Playing && mergeBoard && !mergeBoard->waiting;
}

void BlockSlideControlPad::Move() {
    const float dx = endPos.x - startPos.x;
    const float dy = endPos.y - startPos.y;
    touchStarted = false;
    touchEnded = false;
    Vec2 direction{};
    if (std::fabs(dx) > std::fabs(dy)) direction = {dx > 0 ? 1.0f : dx < 0 ? -1.0f : 0.0f, 0};
    else direction = {0, dy > 0 ? 1.0f : dy < 0 ? -1.0f : 0.0f};
    if (BoardTakesMoves()) {
        CarryOut(direction);
        return;
    }
    // The board waits after a move, or the wave banner shows: with buffering on the swipe is
    // kept (replacing an older one) instead of lost.
    const GameManager* manager = GameManager::Instance;
    const bool keepable = manager && mergeBoard &&
                          ((manager->GameState() == GameState::Playing && mergeBoard->waiting) || manager->BetweenWaves());
    if (PlaySettings::Current.buffer && keepable && (direction.x != 0 || direction.y != 0)) {
        buffered = direction;
        bufferedRun = manager->RunNumber();
    }
}

void BlockSlideControlPad::CarryOut(Vec2 direction) {
    BoardSound::PlaySFX(AudioClipEnum::MergeBlockMove_SFX);
    const int32_t width = boardInformer ? boardInformer->Width() : 4;
    const int32_t height = boardInformer ? boardInformer->Height() : 4;
    if (direction.x > 0) mergeBoard->Move({1, 0}, width - 2, -1, 0, 1);
    else if (direction.x < 0) mergeBoard->Move({-1, 0}, 1, 1, 0, 1);
    else if (direction.y > 0) mergeBoard->Move({0, 1}, 0, 1, 1, 1);
    else if (direction.y < 0) mergeBoard->Move({0, -1}, 0, 1, height - 2, -1);
    // A move that changed the board makes it wait; one that did not is shown as a nudge.
    if (nudge && (direction.x != 0 || direction.y != 0)) {
        if (mergeBoard->waiting) nudge->Moved();
        else nudge->Refused(direction);
    }
}
