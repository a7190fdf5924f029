// The seam between the engine and a device backend (window, input, drawing, sound).
// The engine calls the backend at the input step and the drawing step of every frame; the
// null backend does nothing, so tests and headless runs take the same code path.
#pragma once

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    // Frame step 1: turn device events into engine input and application notifications.
    virtual void PollInput(Engine& engine) = 0;
    // Frame step 5: draw the frame.
    virtual void Render(Engine& engine) = 0;
    virtual const char* Name() const = 0;
};

class NullBackend final : public Backend {
public:
    void PollInput(Engine&) override {}
    void Render(Engine&) override {}
    const char* Name() const override { return "null"; }
};
