// Shows a matched repair where it happens: when a completed block mends a trap of its own
// element, a "MATCH +10" text rises from the trap as the block lands, with a burst of sparkles
// and the heal's sound. The texts are a few canvas labels made once, their words fixed at
// build time from the game data, reused in turn.
#pragma once

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/math/Math.h"

class FlexibleTrapFixer;
class Label;

class RepairRewardText : public Component {
public:
    struct Fields {
        FlexibleTrapFixer* fixer = nullptr;
        std::vector<Label*> labels;  // the texts, each filling a holder that is moved; words set by the builder
    };
    // How long a text shows, how far it rises (canvas units) and when it begins to fade.
    static constexpr float SHOW_SECONDS = 1.2f;
    static constexpr float RISE = 90.0f;
    static constexpr float FADE_FROM = 0.6f;

    RepairRewardText() = default;
    explicit RepairRewardText(Fields fields) : fields(std::move(fields)) {}

    void Start() override;
    void Update() override;

    // Texts showing now (for tests and the dump).
    int Showing() const;

private:
    struct Show {
        Vec3 where{};
        float age = 0;   // seconds since the block took off; shown from the landing on
        bool live = false;
    };
    void Begin(Vec3 where);

    Fields fields;
    std::array<Show, 4> shows{};
    std::size_t next = 0;
};
