#include "app/PacedPlayer.h"

#include <algorithm>

#include "app/BoardView.h"
#include "core/PlaySettings.h"
#include "platform/Engine.h"

PacedPlayer::PacedPlayer(Style style, uint64_t seed) : style(style), random(seed) {}

double PacedPlayer::DrawReaction() {
    const auto low = static_cast<float>(style.reaction * (1 - REACTION_SPREAD));
    const auto high = static_cast<float>(style.reaction * (1 + REACTION_SPREAD));
    return style.reaction > 0 ? random.Range(low, high) : 0.0;
}

bool PacedPlayer::Act(Engine& engine) {
    const double now = engine.GetTime().time;
    const BoardView view = BoardView::Now();
    const bool ready = view.playing && (view.rescueOffered || (view.hasBoard && !view.waiting));
    if (!ready) {
        readySince = -1;
        return false;
    }
    if (readySince < 0) {  // the board has just become ready: the player sees it and reacts
        readySince = now;
        reaction = DrawReaction();
    }
    // A small margin so that a pace of whole frames is not lost to rounding.
    constexpr double EPSILON = 1e-9;
    if (now + EPSILON < readySince + reaction || now + EPSILON < lastAct + 1.0 / style.pace) return false;

    if (view.rescueOffered) {
        if (!QaActions::TapRescue(engine)) return false;
        ++rescues;
    } else if (PlaySettings::Current.aim && bot.Aim(engine)) {
        // With the aim on, a tap on a trap is one of the player's actions: it takes the same
        // time as a swipe.
        ++aimTaps;
    } else if (random.Value() < style.error) {
        // A slip: any of the four directions, even one that moves nothing.
        const auto direction = static_cast<QaActions::SwipeDirection>(random.Range(0, 4));
        if (!QaActions::Swipe(engine, direction)) return false;
        ++swipes;
        ++randomSwipes;
    } else {
        const auto move = bot.Choose(view);
        if (!move || !QaActions::Swipe(engine, *move)) return false;
        ++swipes;
    }
    lastAct = now;
    readySince = -1;
    return true;
}

void PacedPlayer::Play(Engine& engine, long long frames, const std::atomic<bool>* stop) {
    long long stepped = 0;
    while (stepped < frames && !engine.QuitRequested() && !(stop && *stop)) {
        if (stepped + 2 <= frames) {  // a swipe takes 2 frames
            const long long before = static_cast<long long>(engine.GetTime().frameCount);
            if (Act(engine)) {
                stepped += static_cast<long long>(engine.GetTime().frameCount) - before;
                continue;
            }
        }
        engine.StepFixed();
        ++stepped;
    }
}
