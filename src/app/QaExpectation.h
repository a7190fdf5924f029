// `FIELD OP VALUE` as the QA verbs `expect` and `until` check it against the state dump
// (docs/qa-script.md, `expect`): read once when the script is parsed, checked at each look.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class QaExpectation {
public:
    // Reads FIELD OP VALUE into `expectation`: empty when they read, else why not. Only an
    // unknown OP is refused: whether an ordered OP needs a number VALUE is the verb's rule.
    static std::string Read(const std::string& field, const std::string& op, const std::string& value,
                            QaExpectation& expectation);

    // OP is <, <=, > or >=.
    bool Ordered() const { return comparison != Comparison::Equal && comparison != Comparison::NotEqual; }
    // VALUE reads as a number, so it compares numerically.
    bool Numeric() const { return number.has_value(); }
    // The dump's field at FIELD (a dotted path, an array indexed by number); null when there is none.
    const nlohmann::ordered_json* Field(const nlohmann::ordered_json& dump) const;
    // `actual` OP VALUE.
    bool Holds(const nlohmann::ordered_json& actual) const;

    const std::string& FieldName() const { return field; }
    const std::string& Op() const { return op; }
    const std::string& Value() const { return value; }
    // "FIELD OP VALUE" as a message shows it, each word cut as messages cut them.
    std::string Echoed() const;

private:
    enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    // One step of the path: an object's key, or an array's index when the key reads as one.
    struct PathStep {
        std::string key;
        std::optional<long long> index;
    };

    std::string field, op, value;  // as written
    std::vector<PathStep> path;
    Comparison comparison = Comparison::Equal;
    std::optional<double> number;  // VALUE as a number
    std::optional<bool> flag;      // VALUE is true or false
    bool null = false;             // VALUE is null
    std::string text;              // VALUE without its quotes, as strings and lists compare
};
