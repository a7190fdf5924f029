// A component for the engine tests that writes every lifecycle hook it receives, as
// "<name>.<Hook>", into a list the test compares with the expected order.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "support/TempDir.h"

using HookLog = std::vector<std::string>;

class HookRecorder : public Component {
public:
    HookRecorder(HookLog& log, std::string name) : log(&log), name(std::move(name)) {}

    // Extra work a test wants done inside a hook, after the hook has been written down.
    std::function<void(HookRecorder&)> onAwake, onStart, onUpdate, onDestroy;

    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Run("Start", onStart); }
    void Update() override { Run("Update", onUpdate); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

    void Note(const std::string& what) { log->push_back(name + "." + what); }
    const std::string& Name() const { return name; }

private:
    void Run(const char* hook, const std::function<void(HookRecorder&)>& extra) {
        Note(hook);
        if (extra) extra(*this);
    }

    HookLog* log;
    std::string name;
};

// An engine on a temporary data directory that reads no preferences, stepped with the
// default fixed step of 1/60 s.
struct TestEngine {
    TempDir dir;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
};

// Makes a top-level object named `name` holding one recorder of the same name.
inline HookRecorder& AddRecorded(Engine& engine, HookLog& log, const std::string& name, Transform* parent = nullptr) {
    return engine.CreateObject(name, parent).AddComponent<HookRecorder>(log, name);
}
