// `FIELD OP VALUE` of `expect` and `until`: a number VALUE compares numerically with a
// tolerance, `true`, `false` and `null` with flags and null, anything else as text, and a
// list as its items joined by commas.
#include "app/QaExpectation.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/QaVerbs.h"

// Expects a freshly made expectation: path steps are appended, and number and flag are set only
// when VALUE matches, so a reused object would keep old ones. An unknown OP returns before
// anything is written.
std::string QaExpectation::Read(const std::string& field, const std::string& op, const std::string& value,
                                QaExpectation& expectation) {
    struct Operator {
        std::string_view word;
        Comparison comparison;
    };
    constexpr Operator OPERATORS[] = {
        {"==", Comparison::Equal},       {"!=", Comparison::NotEqual}, {"<", Comparison::Less},
        {"<=", Comparison::LessOrEqual}, {">", Comparison::Greater},   {">=", Comparison::GreaterOrEqual},
    };
    const auto known = std::find_if(std::begin(OPERATORS), std::end(OPERATORS),
                                    [&op](const Operator& candidate) { return candidate.word == op; });
    if (known == std::end(OPERATORS)) return "unknown comparison '" + QaVerbs::Echo(op) + "' (use == != < <= > >=)";

    expectation.field = field;
    expectation.op = op;
    expectation.value = value;
    expectation.comparison = known->comparison;
    // The path's steps, split at each dot; a trailing dot adds none.
    for (std::string_view rest = field; !rest.empty();) {
        // "slots.2.type" gives the keys slots, 2 and type, the middle one also with index 2.
        // Without a further dot, substr takes the whole rest.
        const std::size_t dot = rest.find('.');
        PathStep step{std::string(rest.substr(0, dot)), std::nullopt};
        // The key is kept beside the index because only the dump tells whether "2" names an
        // object's key or a place in a list.
        if (long long index = 0; QaVerbs::ParseInt(step.key, index)) step.index = index;
        expectation.path.push_back(std::move(step));
        rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
    }
    // Several readings of VALUE may be stored together, and Holds picks one, the number first. A
    // VALUE of "5" in quotes fails to parse as a number, so it compares as text.
    if (double number = 0; QaVerbs::ParseDouble(value, number)) expectation.number = number;
    if (value == "true" || value == "false") expectation.flag = value == "true";
    expectation.null = value == "null";
    // The size check stops a lone quote from counting as both the opening and the closing one.
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    expectation.text = quoted ? value.substr(1, value.size() - 2) : value;
    return {};
}

// The result points into `dump`, which must outlive it. An empty FIELD has no steps and gives the
// whole dump.
const nlohmann::ordered_json* QaExpectation::Field(const nlohmann::ordered_json& dump) const {
    const nlohmann::ordered_json* at = &dump;
    for (const PathStep& step : path) {
        if (at->is_object()) {
            const auto found = at->find(step.key);
            if (found == at->end()) return nullptr;
            at = &*found;
        } else if (at->is_array()) {
            // The index is tested for presence before it is read. A list of three items takes 0 to
            // 2; a key that is no integer finds nothing.
            if (!step.index || *step.index < 0 || static_cast<std::size_t>(*step.index) >= at->size()) return nullptr;
            at = &(*at)[static_cast<std::size_t>(*step.index)];
        } else {
            // A plain value has nothing below it, so a path that goes on past one finds no field.
            return nullptr;
        }
    }
    return at;
}

bool QaExpectation::Holds(const nlohmann::ordered_json& actual) const {
    if (number) {
        // Against a number VALUE, a text, null or list satisfies only !=, so a list holding just 5
        // equals "5" in quotes but not a bare 5.
        if (!actual.is_number()) return comparison == Comparison::NotEqual;
        const double expected = *number;
        const double value = actual.get<double>();
        // The tolerance grows with the expected value but never drops below 1e-6: 0.5 allows
        // 0.000001, 2000 allows 0.002.
        const double tolerance = 1e-6 * std::max(1.0, std::fabs(expected));
        const bool equal = std::fabs(value - expected) <= tolerance;
        switch (comparison) {
            case Comparison::Equal: return equal;
            case Comparison::NotEqual: return !equal;
            // Values within the tolerance count as equal, so 4.9999999 is not < 5 but is <= 5.
            case Comparison::Less: return value < expected && !equal;
            case Comparison::LessOrEqual: return value < expected || equal;
            case Comparison::Greater: return value > expected && !equal;
            case Comparison::GreaterOrEqual: return value > expected || equal;
        }
    }
    // Not a number: only equality is asked (an ordered OP is then "not equal").
    bool equal = false;
    // Lists are tested before flag and null, so a list holding only true matches the VALUE true
    // through its text.
    if (actual.is_array()) {
        // A list compares as text: its items joined by commas ("" for an empty list).
        std::string joined;
        for (const auto& item : actual) {
            // An empty first item leaves `joined` empty, so the address test is what adds the
            // comma after it: an empty text and "a" join as ",a".
            if (!joined.empty() || &item != &actual.front()) joined += ',';
            joined += item.is_string() ? item.get<std::string>() : item.dump();
        }
        equal = joined == text;
    } else if (flag) {
        // Only a JSON boolean matches here; a field holding the text true needs its VALUE in
        // quotes.
        equal = actual.is_boolean() && actual.get<bool>() == *flag;
    } else if (null) {
        equal = actual.is_null();
    } else {
        equal = actual.is_string() && actual.get<std::string>() == text;
    }
    return comparison == Comparison::Equal ? equal : !equal;
}

// Uses the words as written, so a quoted VALUE keeps its quotes in the message.
std::string QaExpectation::Echoed() const {
    return QaVerbs::Echo(field) + " " + QaVerbs::Echo(op) + " " + QaVerbs::Echo(value);
}
