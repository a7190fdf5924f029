// Writing and reading replay lines; every refusal names the file and the line.
#include "platform/replay/ReplayFile.h"

#include <charconv>
#include <cmath>

#include "platform/Storage.h"

namespace {

using Json = nlohmann::ordered_json;

// The refusal text in ReadScreen spells this limit out as 16384, so the two have to change
// together.
constexpr int32_t MAX_SCREEN = 16384;

// These words are the ones ReadEvent compares against, so a renamed word would make recorded
// pointer events unreadable. The "?" is reached only by a value outside the enum, and ReadEvent
// refuses it.
const char* PointerTypeName(PointerEvent::Type type) {
    switch (type) {
        case PointerEvent::Type::Down: return "down";
        case PointerEvent::Type::Up: return "up";
        case PointerEvent::Type::Move: return "move";
    }
    return "?";
}

Json ScreenJson(const Screen& screen) { return Json::array({screen.width, screen.height}); }

// A member's problem, as the line's refusal says it.
struct LineFault {
    // Holds the problem without file or line; Parse catches it and puts "name: line N: " in front
    // before throwing it on as a ReplayError.
    std::string what;
};

// Reads a required member as T. A missing member and one of the wrong type both end as a
// LineFault, so the JSON library's own exceptions do not get past here and Parse has one kind of
// fault to catch. `expected` is worded to finish the sentence "expected ...".
template <class T>
T Get(const Json& object, const char* member, const char* expected) {
    const auto found = object.find(member);
    if (found == object.end()) throw LineFault{std::string("missing \"") + member + "\""};
    try {
        return found->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw LineFault{std::string("\"") + member + "\": expected " + expected};
    }
}

Screen ReadScreen(const Json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer())
        throw LineFault{"\"screen\": expected [width, height]"};
    // The sides are compared as 64-bit numbers before they are narrowed: 4294967297 is refused
    // here, whereas cast to int32_t first it would pass as 1. A value above the int64_t range
    // turns negative and is refused as well.
    const int64_t w = value[0].get<int64_t>(), h = value[1].get<int64_t>();
    if (w < 0 || h < 0 || w > MAX_SCREEN || h > MAX_SCREEN)
        throw LineFault{"\"screen\": expected sides from 0 to 16384"};
    return {static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

float ReadPosition(const Json& event, const char* member) {
    const double value = Get<double>(event, member, "a number");
    // The bound is inclusive and applies to both signs: 1000000 and -1000000 pass, 1000000.5 does
    // not. It is checked on the double, before the narrowing to float.
    if (!std::isfinite(value) || std::fabs(value) > 1e6) throw LineFault{std::string("\"") + member + "\": out of range"};
    return static_cast<float>(value);
}

// The first of screen, qa, pointer and key that is present decides the kind, and only that kind's
// fields are filled; the rest keep their defaults. Members the chosen kind does not use are
// ignored, so an object with both "screen" and "key" reads as a screen change.
ReplayEvent ReadEvent(const Json& event) {
    if (!event.is_object()) throw LineFault{"an event must be an object"};
    ReplayEvent read;
    if (event.contains("screen")) {
        read.kind = ReplayEvent::Kind::Screen;
        // Indexing a const JSON object needs the member to exist, which the contains() above has
        // made sure of.
        read.screen = ReadScreen(event["screen"]);
    } else if (event.contains("qa")) {
        read.kind = ReplayEvent::Kind::Command;
        const Json& words = event["qa"];
        // An empty list is refused because a command has at least its verb, the first word.
        if (!words.is_array() || words.empty()) throw LineFault{"\"qa\": expected a command's words"};
        for (const Json& word : words) {
            if (!word.is_string()) throw LineFault{"\"qa\": expected a command's words"};
            read.words.push_back(word.get<std::string>());
        }
    } else if (event.contains("pointer")) {
        read.kind = ReplayEvent::Kind::Pointer;
        const auto type = Get<std::string>(event, "pointer", "down, up or move");
        if (type == "down") read.pointer.type = PointerEvent::Type::Down;
        else if (type == "up") read.pointer.type = PointerEvent::Type::Up;
        else if (type == "move") read.pointer.type = PointerEvent::Type::Move;
        else throw LineFault{"\"pointer\": expected down, up or move"};
        read.pointer.position = {ReadPosition(event, "x"), ReadPosition(event, "y")};
        // Read as 64 bits so that the range check sees the number as written, before it is
        // narrowed to int32_t.
        const auto id = Get<int64_t>(event, "id", "an integer");
        if (id < 0 || id > 64) throw LineFault{"\"id\": expected 0 to 64"};
        read.pointer.id = static_cast<int32_t>(id);
    } else if (event.contains("key")) {
        read.kind = ReplayEvent::Kind::Key;
        const auto name = Get<std::string>(event, "key", "a key's name");
        const std::optional<Key> key = KeyFromName(name);
        // Only the first 40 characters of the unknown name are quoted, so a damaged line cannot
        // blow up the message.
        if (!key) throw LineFault{"\"key\": unknown key '" + name.substr(0, 40) + "'"};
        read.key = *key;
        read.down = Get<bool>(event, "down", "true or false");
    } else {
        throw LineFault{"an event must be one of screen, qa, pointer or key"};
    }
    return read;
}

// Throws two kinds of error: the version refusals are complete ReplayErrors that pass through
// Parse untouched, without a line number, while a bad member is a LineFault that Parse prefixes
// with the line.
ReplayHeader ReadHeader(const Json& line, const std::string& name, std::string_view gameVersion) {
    const auto format = Get<int64_t>(line, "replay", "a format number");
    const auto game = Get<std::string>(line, "game", "a version");
    // The versions first: a replay of another build may have other members, and what the
    // player wants to know is that it cannot be played here.
    if (game != gameVersion)
        throw ReplayError(name + ": made by Slime Lane " + game.substr(0, 40) + ", this is Slime Lane " +
                          std::string(gameVersion) + "; a replay plays only on the version that made it");
    // Reached only when the game versions are equal, so this catches a file of the same game
    // version whose line format differs.
    if (format != ReplayHeader::FORMAT)
        throw ReplayError(name + ": replay format " + std::to_string(format) + ", this build reads format " +
                          std::to_string(ReplayHeader::FORMAT));
    ReplayHeader header;
    header.game = game;
    header.seed = Get<uint64_t>(line, "seed", "a whole number from 0 to 18446744073709551615");
    header.scene = Get<std::string>(line, "scene", "a scene name");
    if (header.scene.empty()) throw LineFault{"\"scene\": expected a scene name"};
    if (!line.contains("screen")) throw LineFault{"missing \"screen\""};
    header.screen = ReadScreen(line["screen"]);
    const auto settings = line.find("settings");
    if (settings == line.end() || !settings->is_object()) throw LineFault{"\"settings\": expected an object"};
    header.settings = *settings;
    // "data" is optional: without it header.data stays null, which tells a replay made without the
    // data from one that recorded an empty object.
    if (const auto data = line.find("data"); data != line.end()) {
        if (!data->is_object()) throw LineFault{"\"data\": expected an object"};
        header.data = *data;
    }
    return header;
}

}  // namespace

int64_t ReplayFile::LastStep() const {
    // The end line wins over the recorded steps. With an end of 100 and a command already recorded
    // for step 101, this gives 100. A file with only its header gives 0.
    if (end) return *end;
    return steps.empty() ? 0 : steps.back().step;
}

// The members keep the order they are set in, as Json is the ordered variant. dump() without an
// indent writes no line breaks and escapes those inside strings, so the header stays on one line,
// as Parse needs.
std::string ReplayFile::HeaderLine(const ReplayHeader& header) {
    Json line;
    line["replay"] = ReplayHeader::FORMAT;
    line["game"] = header.game;
    line["seed"] = header.seed;
    line["scene"] = header.scene;
    line["screen"] = ScreenJson(header.screen);
    line["settings"] = header.settings;
    // Null data is left out rather than written as null, because ReadHeader refuses a "data" that
    // is not an object.
    if (!header.data.is_null()) line["data"] = header.data;
    return line.dump();
}

namespace {

void AppendInt(std::string& out, int64_t value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
    // always fits.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

// The shortest text that reads back as the same double, with a point so that it reads as a
// number with a fraction (as the JSON library writes it).
void AppendNumber(std::string& out, double value) {
    char digits[40];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
    // A whole value such as 3 comes out of to_chars as "3" and gets ".0" added. 0.5 has its point
    // already, and 1e+20 has an exponent, after which ".0" would not be valid JSON.
    if (std::string_view(digits, static_cast<std::size_t>(end - digits)).find_first_of(".en") == std::string_view::npos)
        out += ".0";
}

void AppendString(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Where char is signed, the bytes of UTF-8 text above 0x7f are negative and would pass for
        // control characters below 0x20; as unsigned they go to the last branch and are copied
        // unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

// Opens a line that only StepEnd completes; the caller puts EventSeparator between two events, but
// not before the first.
void ReplayFile::StepBegin(std::string& out, int64_t step) {
    out += "{\"step\":";
    AppendInt(out, step);
    out += ",\"events\":[";
}

void ReplayFile::AppendScreen(std::string& out, const Screen& screen) {
    out += "{\"screen\":[";
    AppendInt(out, screen.width);
    out += ',';
    AppendInt(out, screen.height);
    out += "]}";
}

// The words go through AppendString since they may hold quotes or control characters.
void ReplayFile::AppendCommand(std::string& out, const std::vector<std::string>& words) {
    out += "{\"qa\":[";
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += ',';
        AppendString(out, words[i]);
    }
    out += "]}";
}

void ReplayFile::AppendPointer(std::string& out, const PointerEvent& pointer) {
    out += "{\"pointer\":\"";
    out += PointerTypeName(pointer.type);
    out += "\",\"x\":";
    AppendNumber(out, pointer.position.x);
    out += ",\"y\":";
    AppendNumber(out, pointer.position.y);
    out += ",\"id\":";
    AppendInt(out, pointer.id);
    out += '}';
}

// ReadEvent looks the name up with KeyFromName, so KeyName has to give a name that KeyFromName
// turns back into the same key.
void ReplayFile::AppendKey(std::string& out, Key key, bool down) {
    out += "{\"key\":";
    AppendString(out, KeyName(key));
    out += down ? ",\"down\":true}" : ",\"down\":false}";
}

// Built from the same parts the recorder uses, so both ways of writing a step give the same text.
std::string ReplayFile::StepLine(const ReplayStep& step) {
    std::string line;
    StepBegin(line, step.step);
    for (std::size_t i = 0; i < step.events.size(); ++i) {
        const ReplayEvent& event = step.events[i];
        if (i > 0) EventSeparator(line);
        switch (event.kind) {
            case ReplayEvent::Kind::Screen: AppendScreen(line, event.screen); break;
            case ReplayEvent::Kind::Command: AppendCommand(line, event.words); break;
            case ReplayEvent::Kind::Pointer: AppendPointer(line, event.pointer); break;
            case ReplayEvent::Kind::Key: AppendKey(line, event.key, event.down); break;
        }
    }
    StepEnd(line);
    line.pop_back();  // the line, without its newline
    return line;
}

// After this line Parse accepts no other, so it has to be the last one written.
std::string ReplayFile::EndLine(int64_t step, std::string_view hash) {
    Json line;
    line["end"] = step;
    line["hash"] = hash;
    return line.dump();
}

// Goes through the text line by line: the header first, then steps in increasing order, then at
// most one end line. Any fault throws, so the caller gets either a whole replay or none; only a
// torn last line and a missing end line are let through, each with a warning.
ReplayFile ReplayFile::Parse(std::string_view text, const std::string& name, std::string_view gameVersion) {
    ReplayFile replay;
    bool haveHeader = false;
    std::size_t at = 0;
    int lineNumber = 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        const bool whole = newline != std::string_view::npos;
        const std::string_view raw = text.substr(at, whole ? newline - at : std::string_view::npos);
        // After a final newline `at` equals the text's size and the loop ends, so the newline does
        // not count as an extra empty line. An empty line in the middle is refused as not JSON.
        at = whole ? newline + 1 : text.size();
        ++lineNumber;
        const std::string prefix = name + ": line " + std::to_string(lineNumber) + ": ";
        // With exceptions turned off, text that does not parse comes back as a discarded value,
        // which is tested next.
        const Json line = Json::parse(raw, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            // An append cut by a kill leaves its last line without a newline: what came before it
            // is whole, so the replay plays to there.
            if (!whole && haveHeader) {
                replay.warnings.push_back(prefix + "the last line is cut off (the recording was stopped while writing); it is left out");
                break;
            }
            throw ReplayError(prefix + (line.is_discarded() ? "not a JSON line" : "expected a JSON object"));
        }
        try {
            if (!haveHeader) {
                if (!line.contains("replay")) throw LineFault{"expected the header, {\"replay\": 1, ...}"};
                replay.header = ReadHeader(line, name, gameVersion);
                haveHeader = true;
                // `at` is already past this line's newline, so a recording that goes on from here
                // keeps the header whole even when no step follows.
                replay.stepsLength = at;
                continue;
            }
            if (replay.end) throw LineFault{"a line after the end line"};
            if (line.contains("end")) {
                const auto end = Get<int64_t>(line, "end", "a step number");
                const int64_t last = replay.steps.empty() ? 0 : replay.steps.back().step;
                // The end may lie one step before the last line, since a command is recorded for
                // the coming step and the run can end before that step. With a last line for step
                // 101, an end of 100 passes and 99 is refused.
                if (end < 0 || end + 1 < last) throw LineFault{"\"end\": before the last step"};
                replay.endHash = Get<std::string>(line, "hash", "a state hash");
                replay.end = end;
                // stepsLength is left as it was: a recording that goes on after this replay has to
                // drop the end line, or its new steps would follow it and be refused.
                continue;
            }
            ReplayStep step;
            step.step = Get<int64_t>(line, "step", "a step number");
            if (step.step < 1) throw LineFault{"\"step\": expected a step from 1"};
            // Strictly increasing, so a repeated step is refused too. ReplayBackend::At only moves
            // forward through the list and would pass over entries that are out of order.
            if (!replay.steps.empty() && step.step <= replay.steps.back().step)
                throw LineFault{"\"step\": " + std::to_string(step.step) + " does not come after step " +
                                std::to_string(replay.steps.back().step)};
            const auto events = line.find("events");
            if (events == line.end() || !events->is_array()) throw LineFault{"\"events\": expected a list"};
            // An empty list is valid: the recorder writes such a step to mark how far the run got.
            for (const Json& event : *events) step.events.push_back(ReadEvent(event));
            replay.steps.push_back(std::move(step));
            // Moved on only once the line has been read in full. With a header of 200 bytes and a
            // step line of 50, newlines included, it goes from 200 to 250.
            replay.stepsLength = at;
        } catch (const LineFault& fault) {
            throw ReplayError(prefix + fault.what);
        }
    }
    if (!haveHeader) throw ReplayError(name + ": empty; a replay begins with its header line");
    // Tested after the loop, so it covers a file cut inside a line, which then has two warnings,
    // as well as one cut between lines.
    if (!replay.end) replay.warnings.push_back(name + ": no end line (the recording was cut off): it plays to step " +
                                               std::to_string(replay.LastStep()) + " and its final hash is not checked");
    return replay;
}

ReplayFile ReplayFile::Load(const std::filesystem::path& path, std::string_view gameVersion) {
    const ReadResult read = Storage::ReadWholeFile(path, SIZE_LIMIT);
    // The storage's own message is preferred; the path with a general text stands in when it gave
    // none.
    if (read.status != ReadStatus::Ok) throw ReplayError(read.message.empty() ? path.string() + ": cannot be read" : read.message);
    return Parse(read.text, path.string(), gameVersion);
}
