// Arbitrary bytes as a QA script, parsed and never run. A script is either refused with a
// QaScriptError that names the script and the line, or accepted as known commands in line
// order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/QaScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const QaScript script = QaScript::Parse(text, "fuzz.qa");
        int previousLine = 0;
        for (const QaScript::Command& command : script.Commands()) {
            if (command.line <= previousLine || command.verb.empty()) __builtin_trap();
            previousLine = command.line;
        }
    } catch (const QaScriptError& e) {
        if (std::string_view(e.what()).substr(0, 8) != "fuzz.qa:") __builtin_trap();
    }
    return 0;
}
