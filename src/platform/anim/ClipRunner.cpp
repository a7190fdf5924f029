/*
 * Keeps the enabled players in a flat array that they may leave in the middle of a pass: Remove
 * only blanks a slot, and Compact closes the gaps later and renumbers the players.
 */
#include "platform/anim/ClipRunner.h"

#include "platform/Time.h"
#include "platform/anim/ClipPlayer.h"

void ClipRunner::Add(ClipPlayer& player) {
    if (player.runnerIndex >= 0) return;
    // During a pass the slots must stay put, because Advance walks them by index.
    if (!advancing) Compact();
    player.runnerIndex = static_cast<int32_t>(players.size());
    players.push_back(&player);
}

void ClipRunner::Remove(ClipPlayer& player) {
    if (player.runnerIndex < 0) return;
    players[static_cast<std::size_t>(player.runnerIndex)] = nullptr;
    player.runnerIndex = -1;
    ++gaps;
}

void ClipRunner::Advance() {
    advancing = true;
    // Players enabled during the pass (a clip activating a child) wait for the next frame.
    const std::size_t count = players.size();
    for (std::size_t i = 0; i < count; ++i)
        if (ClipPlayer* player = players[i]) player->Advance(clock.deltaTime, clock.frameCount);
    advancing = false;
    Compact();
}

void ClipRunner::Compact() {
    if (gaps == 0) return;
    std::size_t kept = 0;
    for (ClipPlayer* player : players) {
        if (!player) continue;
        player->runnerIndex = static_cast<int32_t>(kept);
        // `kept` never passes the slot being read, so nothing unread is overwritten: [A, null, B]
        // becomes [A, B].
        players[kept++] = player;
    }
    players.resize(kept);
    gaps = 0;
}
