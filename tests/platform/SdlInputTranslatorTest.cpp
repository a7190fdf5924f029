// SDL events as the engine sees them: pointer positions in drawable pixels with the origin at
// the bottom-left, touch fingers as pointers 1..10, keys, and application pause and quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/sdl/SdlInputTranslator.h"
#include "support/TempDir.h"

namespace {

// Turns the engine's pause and quit callbacks into words in a list the test holds, so that one
// comparison checks which callbacks ran, how often and in what order.
class PauseRecorder : public Component {
public:
    explicit PauseRecorder(std::vector<std::string>& log) : log(&log) {}
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }

private:
    // Points at the caller's vector and does not own it; the fixture passes its hooks member and
    // reads the entries there.
    std::vector<std::string>* log;
};

class SdlInputTranslatorTest : public ::testing::Test {
protected:
    SdlInputTranslatorTest() {
        EngineDef def;
        def.dataDirectory = data.Path();
        def.loadPreferences = false;
        engine = std::make_unique<Engine>(def);
        engine->CreateObject("Recorder").AddComponent<PauseRecorder>(hooks);
        // A high-density window: 100 × 50 window units, 200 × 100 drawable pixels.
        translator.SetSizes(100, 50, 200, 100);
    }

    void Send(const SDL_Event& event) { translator.Handle(event, *engine); }

    // SDL_Event is a union, so the coordinates have to go into the member that matches the type:
    // motion for moves, button for presses and releases. Zeroing the event first leaves the which
    // field at 0, so it does not read as a touch echo.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }
    // SDL gives finger positions as fractions of the window from the top-left, not in window
    // units. With the fixture's sizes (0.25, 0.25) becomes x = 0.25 × 200 = 50 and y = 100 - 0.25
    // × 100 = 75.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    TempDir data;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> hooks;
    // Carries state from one event to the next, namely which finger holds which pointer id and
    // whether the application is paused. GoogleTest builds a new fixture for each test, so none of
    // it leaks between tests.
    SdlInputTranslator translator;
};

TEST_F(SdlInputTranslatorTest, MouseAndFingersBecomePointersInDrawablePixelsFromTheBottomLeft) {
    struct Case {
        const char* what;
        SDL_Event event;
        PointerEvent::Type type;
        Vec2 position;
        int32_t id;
    };
    // The order matters, because finger ids build on earlier rows: 77 takes pointer 1, 12 takes 2,
    // and once 77 lifts, 5 gets 1 while 12 still holds 2. Mouse rows scale by 2 and flip y, so
    // (10, 5) becomes (20, 100 - 10) = (20, 90).
    const Case cases[] = {
        {"mouse down at the top-left", Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), PointerEvent::Type::Down, {0, 100}, 0},
        {"mouse up", Mouse(SDL_MOUSEBUTTONUP, 10, 5), PointerEvent::Type::Up, {20, 90}, 0},
        {"mouse move at the bottom-right", Mouse(SDL_MOUSEMOTION, 100, 50), PointerEvent::Type::Move, {200, 0}, 0},
        {"first finger", Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f), PointerEvent::Type::Down, {50, 75}, 1},
        {"second finger", Finger(SDL_FINGERDOWN, 12, 1, 1), PointerEvent::Type::Down, {200, 0}, 2},
        {"first finger moves", Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f), PointerEvent::Type::Move, {100, 50}, 1},
        {"first finger lifts", Finger(SDL_FINGERUP, 77, 0.5f, 0), PointerEvent::Type::Up, {100, 100}, 1},
        {"a new finger takes the free slot", Finger(SDL_FINGERDOWN, 5, 0, 0), PointerEvent::Type::Down, {0, 100}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts a new frame so that the list holds this row's event alone; the size check below
        // relies on it.
        engine->GetInput().BeginFrame();
        Send(c.event);
        const auto& events = engine->GetInput().PointerEvents();
        // An assert rather than an expect, since the lines below read events[0] and must not run
        // on an empty list.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, c.type);
        EXPECT_FLOAT_EQ(events[0].position.x, c.position.x);
        EXPECT_FLOAT_EQ(events[0].position.y, c.position.y);
        EXPECT_EQ(events[0].id, c.id);
    }
}

// SDL can report a touch a second time as a mouse event marked SDL_TOUCH_MOUSEID. Taking both
// would give one finger two pointers. The three events share one frame, so a single check for an
// empty list covers them all.
TEST_F(SdlInputTranslatorTest, TouchEchoesAndOtherButtonsAreNotPointers) {
    SDL_Event echo = Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    echo.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    right.button.button = SDL_BUTTON_RIGHT;
    engine->GetInput().BeginFrame();
    Send(echo);
    Send(right);
    Send(Finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f));  // a finger that never went down
    EXPECT_TRUE(engine->GetInput().PointerEvents().empty());
}

TEST_F(SdlInputTranslatorTest, KeysMapToEngineKeys) {
    const std::pair<SDL_Keycode, Key> cases[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_F11, Key::F11},   {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},          {SDLK_DOWN, Key::Down}, {SDLK_w, Key::W},
        {SDLK_a, Key::A},           {SDLK_s, Key::S},            {SDLK_d, Key::D},       {SDLK_SPACE, Key::Space},
        {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter}, {SDLK_TAB, Key::Tab},   {SDLK_LSHIFT, Key::Shift},
        {SDLK_RSHIFT, Key::Shift},  {SDLK_o, Key::O},           {SDLK_e, Key::E},       {SDLK_q, Key::Q},
    };
    for (const auto& [code, key] : cases) {
        SCOPED_TRACE(KeyName(key));
        // GetKeyDown tells of a press in the current frame, so each row gets its own. Rows that
        // share an engine key, such as the two shifts, also need the release below before the next
        // press can count as new.
        engine->GetInput().BeginFrame();
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        Send(event);
        EXPECT_TRUE(engine->GetInput().GetKeyDown(key));
        event.type = SDL_KEYUP;
        Send(event);
        EXPECT_FALSE(engine->GetInput().GetKey(key));
    }
    // A key without a mapping gives an empty optional, not some default key.
    EXPECT_FALSE(SdlInputTranslator::KeyFor(SDLK_z).has_value());
}

// Losing focus and being minimised often arrive together, so the second must not pause again.
// RESTORED alone ends the pause, and the two focus gains after it find nothing left to resume.
TEST_F(SdlInputTranslatorTest, FocusAndMinimisingPauseOnceAndRestoringResumesOnce) {
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(translator.Paused());
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(hooks, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FALSE(engine->QuitRequested());
}

TEST_F(SdlInputTranslatorTest, EveryWayOfLeavingTheWindowPausesAndEveryWayBackResumes) {
    struct Case {
        const char* what;
        Uint8 away;
        Uint8 back;
        bool hidden;  // the run is to pause under its popup too
    };
    const Case cases[] = {
        {"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, true},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, true},
    };
    // Writes to the same list as the recorder, which lets the comparison below also check that
    // "hidden" comes after "pause".
    Event::Subscription hiding = engine->OnWindowHidden.Subscribe([this] { hooks.push_back("hidden"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the list is reset between rows. The translator carries on, so each row has to end
        // resumed for the next one to log a pause.
        hooks.clear();
        Send(Window(c.away));
        EXPECT_TRUE(translator.Paused());
        Send(Window(c.back));
        EXPECT_FALSE(translator.Paused());
        EXPECT_EQ(hooks, c.hidden ? (std::vector<std::string>{"pause", "hidden", "resume"})
                                  : (std::vector<std::string>{"pause", "resume"}));
    }
}

TEST_F(SdlInputTranslatorTest, ClosingTheWindowOrSdlQuitQuitsTheEngine) {
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "window close" : "SDL_QUIT");
        hooks.clear();
        // Assigning the new engine directly would build it while the old one was still alive; this
        // ends the old one first. The list is already cleared by now, so an entry logged during
        // destruction would fail the comparison at the end.
        engine = nullptr;
        EngineDef def;
        def.dataDirectory = data.Path();
        def.loadPreferences = false;
        engine = std::make_unique<Engine>(def);
        // The earlier recorder went with its engine, so the new one needs its own. The translator
        // can stay, because Send passes it the current engine with each event.
        engine->CreateObject("Recorder").AddComponent<PauseRecorder>(hooks);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Send(close ? Window(SDL_WINDOWEVENT_CLOSE) : quit);
        EXPECT_TRUE(engine->QuitRequested());
        EXPECT_EQ(hooks, (std::vector<std::string>{"quit"}));
    }
}

}  // namespace
