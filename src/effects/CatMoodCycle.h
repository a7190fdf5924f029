// Changes the cat's mood on a fixed cycle of game time (idle, a stretch, a nap, ...), as the
// scene's data lists it: each step fires one of the cat's triggers and lasts some seconds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Component.h"

class CatAppearance;

struct CatMoodStep {
    std::string trigger;  // "Idle", "Touch" or "Sleep"
    float seconds = 1;
};

class CatMoodCycle : public Component {
public:
    CatMoodCycle(CatAppearance* cat, std::vector<CatMoodStep> steps) : cat(cat), steps(std::move(steps)) {}

    void Start() override;
    void Update() override;

    std::size_t CurrentStep() const { return current; }

private:
    void Enter(std::size_t step);

    CatAppearance* cat;
    std::vector<CatMoodStep> steps;
    std::size_t current = 0;
    double nextAt = 0;
};
