// Arbitrary bytes as a QA script, parsed and, when accepted, run on a headless engine with the
// game's own assets for at most FRAME_BUDGET frames. A run either ends with 0 or 1 (an
// expectation or a command that could not run) and throws nothing: nothing in a frame or a
// command may throw. Every line a `dump` prints is one JSON object.
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/QaScript.h"
#include "core/DebugManager.h"
#include "core/PlaySettings.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"

namespace {

constexpr int FRAME_BUDGET = 240;  // four seconds of fixed frames per input

// Counts the frames of a run and raises the script's stop flag when the budget is spent, as a
// quit signal would: the script stops at its next frame.
class FrameBudget : public Component {
public:
    explicit FrameBudget(std::atomic<bool>* stop) : stop(stop) {}
    void Update() override {
        if (++frames >= FRAME_BUDGET) *stop = true;
    }

private:
    std::atomic<bool>* stop;
    int frames = 0;
};

const GameAssets& Assets() {
    static const GameAssets assets = GameAssets::Load(SLIMELANE_SOURCE_ASSETS);
    return assets;
}

// One data directory for the process, emptied before each input so every run starts as a
// first launch, and removed when the process ends.
struct ProcessDirectory {
    std::filesystem::path path;
    ProcessDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "slimelane-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~ProcessDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& DataDirectory() {
    static const ProcessDirectory directory;
    return directory.path;
}

void EmptyDataDirectory() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DataDirectory(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<QaScript> script;
    try {
        script = QaScript::Parse(text, "fuzz.qa");
    } catch (const QaScriptError& e) {
        if (std::string_view(e.what()).substr(0, 8) != "fuzz.qa:") __builtin_trap();
        return 0;
    }

    EmptyDataDirectory();
    DebugManager::GodModeOn = false;
    PlaySettings::Current = PlaySettings::Classic();
    std::atomic<bool> stop{false};
    std::ostringstream out, err;
    int code = 0;
    {
        EngineDef def;
        def.dataDirectory = DataDirectory();
        def.assetDirectory = SLIMELANE_SOURCE_ASSETS;
        Engine engine(def);
        engine.LoadMedia();
        Scenes::RegisterAll(engine, Assets());
        if (!engine.LoadSceneNow(Scenes::GAME)) __builtin_trap();
        GameObject& budget = engine.CreateObject("FrameBudget");
        budget.AddComponent<FrameBudget>(&stop);
        engine.DontDestroyOnLoad(budget);
        engine.StepFixed();
        code = script->Run(engine, out, err, &stop);
        engine.Quit();
    }
    DebugManager::GodModeOn = false;
    PlaySettings::Current = PlaySettings::Classic();
    if (code != 0 && code != 1) __builtin_trap();

    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const auto dump = nlohmann::json::parse(line, nullptr, false);
        if (!dump.is_object()) __builtin_trap();
    }
    return 0;
}
