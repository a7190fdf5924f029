/*
 * Translates SDL mouse, touch, key, window and application events into calls on the engine and its
 * Input. Handle is the entry point; pointer positions are scaled with the sizes last given to
 * SetSizes, so those must be current when the window changes. Two pieces of state last between
 * events: which finger holds which slot, and whether the application is paused.
 */
#include "platform/sdl/SdlInputTranslator.h"

#include "platform/Engine.h"

SdlInputTranslator::SdlInputTranslator() {
    // Mouse and touch stay apart: SDL would otherwise echo each as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInputTranslator::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
    // Sizes below 1 become 1, because FromWindow divides by the window's size.
    windowWidth = windowW > 0 ? windowW : 1;
    windowHeight = windowH > 0 ? windowH : 1;
    drawableWidth = drawableW > 0 ? drawableW : 1;
    drawableHeight = drawableH > 0 ? drawableH : 1;
}

// Scales window coordinates to drawable pixels and flips y. With an 800 × 600 window and a 1600 ×
// 1200 drawable, (100, 50) becomes (200, 1100).
Vec2 SdlInputTranslator::FromWindow(float x, float y) const {
    const float sx = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
    return {x * sx, static_cast<float>(drawableHeight) - y * sy};
}

// SDL gives touch positions as fractions of the window, so the window's size is not needed: y =
// 0.25 on a drawable 1200 high becomes 900.
Vec2 SdlInputTranslator::FromTouch(float x, float y) const {
    return {x * static_cast<float>(drawableWidth), (1.0f - y) * static_cast<float>(drawableHeight)};
}

// Finds the slot a finger holds, or with `claim` gives it the lowest free one. A finger keeps its
// slot until it lifts: if the first of two lifts, the next touch reuses slot 0 while the other
// stays in slot 1.
int SdlInputTranslator::FingerSlot(SDL_FingerID finger, bool claim) {
    for (int i = 0; i < MAX_FINGERS; ++i)
        if (fingerDown[i] && fingers[i] == finger) return i;
    // Motion or lifting of a finger that holds no slot must not take one, so -1 tells Handle to
    // ignore it.
    if (!claim) return -1;
    for (int i = 0; i < MAX_FINGERS; ++i)
        if (!fingerDown[i]) {
            fingerDown[i] = true;
            fingers[i] = finger;
            return i;
        }
    return -1;  // an eleventh finger is ignored
}

std::optional<Key> SdlInputTranslator::KeyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_F11: return Key::F11;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return Key::Shift;
        case SDLK_o: return Key::O;
        case SDLK_e: return Key::E;
        case SDLK_q: return Key::Q;
        default: return std::nullopt;
    }
}

void SdlInputTranslator::SetPaused(bool value, Engine& engine) {
    // One user action can bring several window events, such as minimised and focus lost; only a
    // change of state reaches the engine.
    if (paused == value) return;
    paused = value;
    engine.ApplicationPause(value);
}

void SdlInputTranslator::Handle(const SDL_Event& event, Engine& engine) {
    Input& input = engine.GetInput();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events SDL made from touches are skipped, since the finger events already
            // cover them. Only the left button counts.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            input.PushPointer({event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                               FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), 0});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.PushPointer({PointerEvent::Type::Move,
                               FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)), 0});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const bool down = event.type == SDL_FINGERDOWN;
            // Only a finger going down may claim a slot.
            const int slot = FingerSlot(event.tfinger.fingerId, down);
            if (slot < 0) break;
            const PointerEvent::Type type = down ? PointerEvent::Type::Down
                                            : event.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                                         : PointerEvent::Type::Move;
            // Slot 0 is pointer 1, because pointer 0 is the mouse.
            input.PushPointer({type, FromTouch(event.tfinger.x, event.tfinger.y), slot + 1});
            // The slot is freed after the Up is pushed, so that event still carries the finger's
            // own pointer number.
            if (event.type == SDL_FINGERUP) fingerDown[static_cast<std::size_t>(slot)] = false;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats SDL sends while a key is held are dropped, so a held key is pushed down
            // once.
            if (event.key.repeat) break;
            if (const auto key = KeyFor(event.key.keysym.sym)) input.PushKey(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true, engine); break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(true, engine);
                    // Called outside SetPaused's check, so it still runs when losing focus has
                    // already paused the application.
                    engine.WindowHidden();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: SetPaused(false, engine); break;
                case SDL_WINDOWEVENT_CLOSE: engine.Quit(); break;
                default: break;
            }
            break;
        // The background and foreground events pause and resume through the same flag as the
        // window events, so the two kinds can arrive together without pausing twice.
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true, engine);
            engine.WindowHidden();
            break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false, engine); break;
        case SDL_QUIT: engine.Quit(); break;
        default: break;
    }
}
