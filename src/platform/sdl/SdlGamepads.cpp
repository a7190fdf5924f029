/*
 * Keeps SDL game controllers open in a fixed set of slots and passes their buttons and left sticks
 * to the engine's Gamepad. Start opens what is plugged in; Handle then opens and closes
 * controllers and forwards buttons as events come. Stick motion is only stored in the slot until
 * EndPoll sends it, so EndPoll has to follow the poll's events. A slot is in use while its
 * controller pointer is set, and SDL's instance id ties events to it.
 */
#include "platform/sdl/SdlGamepads.h"

#include <string>
#include <system_error>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/input/Input.h"

SdlGamepads::~SdlGamepads() {
    // Controllers are closed before the subsystem that owns them is shut down.
    for (Slot& slot : slots)
        if (slot.controller) SDL_GameControllerClose(slot.controller);
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Start(Engine& engine, const std::filesystem::path& mappings) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("no game controllers: ") + SDL_GetError());
        return false;
    }
    started = true;
    std::error_code error;
    // The error_code overload keeps a failing file check from throwing; it then counts as no file.
    if (!mappings.empty() && std::filesystem::is_regular_file(mappings, error)) {
        // A negative count means the file was not read; that is logged and startup goes on.
        const int added = SDL_GameControllerAddMappingsFromFile(mappings.string().c_str());
        if (added < 0) Log::Warning(mappings.string() + ": controller mappings not read: " + SDL_GetError());
        else Log::Info(mappings.string() + ": " + std::to_string(added) + " controller mappings");
    }
    // Controllers there already are also arrive as "added" events; opening one twice is a no-op.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenDevice(i, engine);
    return true;
}

int SdlGamepads::Open() const {
    int count = 0;
    for (const Slot& slot : slots)
        if (slot.controller) ++count;
    return count;
}

void SdlGamepads::Announce(Engine& engine) const {
    Gamepad& pads = engine.GetGamepad();
    // Equal counts are taken as already announced, so repeated calls send nothing more.
    if (pads.Connected() == Open()) return;
    for (const Slot& slot : slots)
        if (slot.controller) pads.Connect(slot.id);
}

std::optional<PadButton> SdlGamepads::ButtonFor(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        default: return std::nullopt;
    }
}

void SdlGamepads::OpenDevice(int deviceIndex, Engine& engine) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as controllers come and go, so the slot keeps the instance id, which
    // stays the same while the device is connected.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Slot& slot : slots)
        if (slot.controller && slot.id == id) return;
    // The first free slot is taken. With every slot in use the loop ends without opening the
    // device.
    for (Slot& slot : slots) {
        if (slot.controller) continue;
        slot.controller = SDL_GameControllerOpen(deviceIndex);
        if (!slot.controller) {
            Log::Warning(std::string("a game controller could not be opened: ") + SDL_GetError());
            return;
        }
        slot.id = id;
        engine.GetGamepad().Connect(id);
        const char* name = SDL_GameControllerName(slot.controller);
        Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
        return;
    }
}

void SdlGamepads::Close(SDL_JoystickID id, Engine& engine) {
    for (Slot& slot : slots) {
        if (!slot.controller || slot.id != id) continue;
        SDL_GameControllerClose(slot.controller);
        // Resetting the slot also clears its stick and moved flag, so the next controller to use
        // it starts centred.
        slot = Slot{};
        engine.GetGamepad().Disconnect(id, engine.GetInput());
        Log::Info("game controller disconnected");
    }
}

SdlGamepads::Slot* SdlGamepads::Find(SDL_JoystickID id) {
    for (Slot& slot : slots)
        if (slot.controller && slot.id == id) return &slot;
    return nullptr;
}

void SdlGamepads::EndPoll(Engine& engine) {
    for (Slot& slot : slots) {
        if (!slot.controller || !slot.moved) continue;
        slot.moved = false;
        // Both axes are sent even if one changed: after x moves to 1.0 alone, y goes out with its
        // last stored value.
        engine.GetGamepad().SetStick(slot.id, slot.x, slot.y, engine.GetInput());
    }
}

bool SdlGamepads::Handle(const SDL_Event& event, Engine& engine) {
    Gamepad& pads = engine.GetGamepad();
    switch (event.type) {
        // For an added device `which` is a device index; in the other controller events it is the
        // instance id.
        case SDL_CONTROLLERDEVICEADDED: OpenDevice(event.cdevice.which, engine); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, engine); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // A button without a PadButton is dropped, yet the event still counts as handled.
            if (const auto button = ButtonFor(event.cbutton.button))
                pads.SetButton(event.cbutton.which, *button, event.type == SDL_CONTROLLERBUTTONDOWN, engine.GetInput());
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's axes run from -32768 to 32767 with y growing downward; the engine's y is up.
            Slot* slot = Find(event.caxis.which);
            if (!slot) return true;
            const float value = static_cast<float>(event.caxis.value) / 32767.0f;
            // Other axes, such as the right stick and the triggers, return before `moved` is set,
            // so they never cause a SetStick.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) slot->x = value;
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) slot->y = -value;
            else return true;
            slot->moved = true;
            return true;
        }
        default: return false;
    }
}
