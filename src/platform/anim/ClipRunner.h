// The engine's list of enabled clip players, advanced once per frame in frame step 3 after
// the tweens. A player is in the list from OnEnable to OnDisable, so inactive players (a
// pooled object waiting in its pool) cost nothing. Advancing allocates nothing; the list
// grows only when more players are enabled at once than ever before.
#pragma once

#include <cstddef>
#include <vector>

struct Time;
class ClipPlayer;

class ClipRunner {
public:
    explicit ClipRunner(const Time& clock) : clock(clock) {}
    ClipRunner(const ClipRunner&) = delete;
    ClipRunner& operator=(const ClipRunner&) = delete;

    void Add(ClipPlayer& player);
    void Remove(ClipPlayer& player);
    // Frame step 3, after the tweens.
    void Advance();

    std::size_t Count() const { return players.size() - gaps; }
    void Reserve(std::size_t count) { players.reserve(count); }

private:
    void Compact();

    const Time& clock;
    std::vector<ClipPlayer*> players;  // enable order; nullptr where one left, until compaction
    std::size_t gaps = 0;
    bool advancing = false;
};
