// The "+N" texts that rise and fade where the run's points were earned (the board slot of a
// merge, the trap of a repair) and the larger "COMBO ×N" text over a swipe that merged
// several times (from the board's middle) or a repair in a chain (over its trap). Every text is made at load and reused, the oldest
// first, so showing one allocates nothing; each is rendered again only when its words change.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/math/Math.h"

class Label;
class RectTransform;
class RunScore;

class FloatingPoints : public Component {
public:
    struct Fields {
        RunScore* score = nullptr;
        RectTransform* board = nullptr;  // a swipe's combo text rises from its middle
        std::vector<Label*> texts;       // the "+N" texts, children of the layer, hidden
        std::vector<Label*> comboTexts;  // the "COMBO ×N" texts
        float seconds = 0.9f;
        float comboSeconds = 1.3f;
        float rise = 110;       // canvas units over a text's life
        float comboLift = 90;   // a combo text starts this far above its points
    };
    explicit FloatingPoints(Fields fields) : fields(std::move(fields)) {}

    void Awake() override;
    void Update() override;

    // A text showing now (its words, where it started), for tests and the dump.
    struct Shown {
        const Label* label = nullptr;
        Vec2 start{0, 0};  // canvas units, anchored in the layer
    };
    // The texts showing now, the "+N" ones first, each kind oldest first; `out` is filled up
    // to `room`.
    std::size_t Showing(Shown* out, std::size_t room) const;

private:
    struct Flight {
        Label* label = nullptr;
        RectTransform* rect = nullptr;
        Vec2 start{0, 0};
        Rgba color{1, 1, 1, 1};
        float age = 0;
        float life = 1;
        bool flying = false;
        uint64_t launched = 0;  // the launch's number: orders the texts showing
    };
    void Gained();
    void Launch(std::vector<Flight>& pool, std::size_t& next, Vec2 screenPoint, float lift, std::string_view text,
                float life);
    Vec2 ScreenPointOf(Vec3 where, bool world) const;

    Fields fields;
    std::vector<Flight> flights;
    std::vector<Flight> combos;
    std::size_t nextFlight = 0;
    std::size_t nextCombo = 0;
    uint64_t launches = 0;
};
