/*
 * Turns the gains a run's score reports into short-lived texts taken from two pools, one for
 * single gains and one for combos. The score's signal launches one text per gain and at most one
 * combo text per report, and the per-frame update then moves, fades and hides whatever is flying.
 * Both pools share one launch counter, which lets the query at the end list texts by age although
 * slots are reused in a ring.
 */
#include "ui/FloatingPoints.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/RunScore.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {
// The share of a text's life after which it fades out.
constexpr float FADE_FROM = 0.55f;

// The rise eases out: quick at first, settling at the top.
float EaseOut(float share) { return 1 - (1 - share) * (1 - share); }

// `prefix` followed by the number, into `text` (no allocation).
std::string_view Format(char (&text)[32], const char* prefix, int32_t number) {
    // The length is in bytes: the × of the combo prefix takes two, so that prefix is 8 long, and
    // with at most 11 characters for an int32_t the text fits in 32.
    const std::size_t length = std::strlen(prefix);
    std::memcpy(text, prefix, length);
    const auto end = std::to_chars(text + length, text + sizeof text, number).ptr;
    // The view points into the caller's buffer, so it holds only until the next call with that
    // buffer.
    return {text, static_cast<std::size_t>(end - text)};
}
}  // namespace

void FloatingPoints::Awake() {
    const auto make = [](const std::vector<Label*>& labels, std::vector<Flight>& pool) {
        pool.reserve(labels.size());
        for (Label* label : labels) {
            if (!label) continue;
            Flight flight;
            flight.label = label;
            flight.rect = label->GetGameObject().GetComponent<RectTransform>();
            // Kept as the full colour, because the fade overwrites the label's alpha.
            flight.color = label->color;
            label->GetGameObject().SetActive(false);
            pool.push_back(flight);
        }
    };
    make(fields.texts, flights);
    make(fields.comboTexts, combos);
    if (fields.score) Listen(fields.score->OnGained, [this] { Gained(); });
}

Vec2 FloatingPoints::ScreenPointOf(Vec3 where, bool world) const {
    if (!world) return {where.x, where.y};
    const Camera* camera = Camera::Main(GetEngine());
    return camera ? camera->WorldToScreenPoint(where, GetEngine().GetScreen()) : Vec2{where.x, where.y};
}

void FloatingPoints::Gained() {
    if (!fields.score) return;
    char text[32];
    Vec2 sum{0, 0};
    int32_t count = 0;
    int32_t multiplier = 1;
    bool repair = false;
    for (const RunScore::Gain& gain : fields.score->Gains()) {
        repair = gain.kind == RunScore::Gain::Kind::Repair;
        const Vec2 point = ScreenPointOf(gain.where, gain.world);
        Launch(flights, nextFlight, point, 0, Format(text, "+", gain.points), fields.seconds);
        sum = {sum.x + point.x, sum.y + point.y};
        ++count;
        // The highest multiplier of the report names the combo: gains at 1, 2 and 3 give ×3.
        multiplier = std::max(multiplier, gain.multiplier);
    }
    // One combo text for the swipe (from the board's middle, where it covers no "+N" for
    // long) or for the repair (over its trap).
    if (count == 0 || multiplier < 2) return;
    const bool onBoard = !repair && fields.board;
    const Vec2 middle = onBoard ? fields.board->ScreenPoint()
                                : Vec2{sum.x / static_cast<float>(count), sum.y / static_cast<float>(count)};
    Launch(combos, nextCombo, middle, onBoard ? 0 : fields.comboLift, Format(text, "COMBO \xC3\x97", multiplier),
           fields.comboSeconds);
}

void FloatingPoints::Launch(std::vector<Flight>& pool, std::size_t& next, Vec2 screenPoint, float lift,
                            std::string_view text, float life) {
    if (pool.empty()) return;
    Flight& flight = pool[next];
    // The ring moves on even if the slot is still flying, so with every text in use the oldest is
    // cut short and restarted.
    next = (next + 1) % pool.size();
    flight.label->SetText(text);
    flight.label->GetGameObject().SetActive(true);
    if (flight.rect) {
        flight.rect->SetScreenPoint(screenPoint);
        // The lift is added after the screen point has become an anchored position, so it counts
        // in canvas units.
        flight.start = {flight.rect->anchoredPosition.x, flight.rect->anchoredPosition.y + lift};
        flight.rect->anchoredPosition = flight.start;
    }
    flight.label->color = flight.color;
    flight.age = 0;
    flight.life = life;
    flight.flying = true;
    // Numbers start at 1, which leaves 0 free to mean "before the first launch" in Showing.
    flight.launched = ++launches;
}

void FloatingPoints::Update() {
    // Unscaled time keeps the texts moving whatever the game's time scale.
    const float dt = static_cast<float>(GetEngine().GetTime().unscaledDeltaTime);
    for (std::vector<Flight>* pool : {&flights, &combos})
        for (Flight& flight : *pool) {
            if (!flight.flying) continue;
            flight.age += dt;
            const float share = std::min(1.0f, flight.age / flight.life);
            if (flight.rect) flight.rect->anchoredPosition = {flight.start.x, flight.start.y + fields.rise * EaseOut(share)};
            // With FADE_FROM at 0.55, a share of 0.775 gives 1 - 0.225 / 0.45, half the alpha.
            const float fade = share <= FADE_FROM ? 1 : 1 - (share - FADE_FROM) / (1 - FADE_FROM);
            flight.label->color.a = flight.color.a * fade;
            if (share < 1) continue;
            flight.flying = false;
            flight.label->GetGameObject().SetActive(false);
        }
}

std::size_t FloatingPoints::Showing(Shown* out, std::size_t room) const {
    std::size_t count = 0;
    for (const std::vector<Flight>* pool : {&flights, &combos}) {
        // Each kind in launch order: the pool is reused round, so its order is not theirs.
        uint64_t after = 0;
        // Each pass picks the lowest launch number above the last one taken, so no sorting or
        // allocation is needed; combos get only the room the first pool left.
        while (count < room) {
            const Flight* oldest = nullptr;
            for (const Flight& flight : *pool)
                if (flight.flying && flight.launched > after && (!oldest || flight.launched < oldest->launched))
                    oldest = &flight;
            if (!oldest) break;
            out[count++] = {oldest->label, oldest->start};
            after = oldest->launched;
        }
    }
    return count;
}
