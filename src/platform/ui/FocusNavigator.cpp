#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace {

// Visits the active objects of the tree under `object`, parent first, children in order.
template <class F>
void VisitActive(const GameObject& object, F&& visit) {
    if (!object.ActiveInHierarchy()) return;
    visit(object);
    for (const Transform* child : object.transform.Children()) VisitActive(child->GetGameObject(), visit);
}

}  // namespace

FocusNavigator::FocusNavigator(Engine& engine) : engine(&engine) {
    scopes.reserve(MAX_SCOPES);
    candidates.reserve(MAX_BUTTONS);
    order.reserve(MAX_BUTTONS);
}

bool FocusNavigator::Pressable(Engine& engine, const Button& button) {
    if (!button.CanPress()) return false;
    const GameObject& object = button.GetGameObject();
    const auto* rect = object.GetComponent<RectTransform>();
    const auto* graphic = object.GetComponent<Graphic>();
    if (!rect || !graphic || !graphic->IsActiveAndEnabled() || graphic->DrawColor().a <= 0) return false;
    const Rect area = rect->ScreenRect();
    if (!(area.width > 0) || !(area.height > 0)) return false;
    const Screen& screen = engine.GetScreen();
    const Vec2 centre = area.Center();
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(screen.width) ||
        centre.y > static_cast<float>(screen.height))
        return false;
    return engine.GetEventSystem().RaycastHandler(centre) == &button;
}

void FocusNavigator::EnterScope(const FocusScope& scope) {
    LeaveScope(scope);
    if (scopes.size() == MAX_SCOPES) scopes.erase(scopes.begin());
    scopes.push_back({&scope, Engine::HandleOf(scope), {}, scope.arrowKeys});
}

void FocusNavigator::LeaveScope(const FocusScope& scope) {
    std::erase_if(scopes, [&](const ScopeEntry& entry) { return entry.scope == &scope; });
}

const FocusNavigator::ScopeEntry* FocusNavigator::TopScope() {
    while (!scopes.empty() && !engine->Resolve(scopes.back().object)) scopes.pop_back();
    return scopes.empty() ? nullptr : &scopes.back();
}

Button* FocusNavigator::Focused() const {
    return focused && engine->Resolve(focusedObject) ? focused : nullptr;
}

bool FocusNavigator::InScope(const Button& button, const GameObject& scopeObject) const {
    for (const Transform* at = &button.GetTransform(); at; at = at->Parent())
        if (&at->GetGameObject() == &scopeObject) return true;
    return false;
}

void FocusNavigator::SetFocus(Button* button) {
    focused = button;
    focusedObject = button ? button->GetGameObject().Handle() : ObjectHandle{};
    if (!button) return;
    if (!scopes.empty()) scopes.back().lastFocused = focusedObject;
    if (const auto* rect = button->GetGameObject().GetComponent<RectTransform>()) focusedAt = rect->ScreenRect().Center();
}

// The buttons a player can press in the scope, in focus order.
void FocusNavigator::Collect(const GameObject& scopeObject) {
    candidates.clear();
    uint32_t index = 0;
    VisitActive(scopeObject, [&](const GameObject& object) {
        Button* button = object.GetComponent<Button>();
        if (!button || !button->focusable || candidates.size() == MAX_BUTTONS || !Pressable(*engine, *button)) return;
        const Rect area = object.GetComponent<RectTransform>()->ScreenRect();
        candidates.push_back({button, area.Center(), area.height, button->focusOrder, 0, index++});
    });
    // Rows from the top: a button whose centre is within half a button's height of the
    // row's first one joins that row.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.centre.y != b.centre.y ? a.centre.y > b.centre.y : a.index < b.index;
    });
    int32_t row = 0;
    for (std::size_t i = 0, first = 0; i < candidates.size(); ++i) {
        const Candidate& head = candidates[first];
        const float tolerance = 0.5f * std::min(head.height, candidates[i].height);
        if (head.centre.y - candidates[i].centre.y > tolerance) {
            ++row;
            first = i;
        }
        candidates[i].row = row;
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.row != b.row) return a.row < b.row;
        if (a.centre.x != b.centre.x) return a.centre.x < b.centre.x;
        return a.index < b.index;
    });
}

const std::vector<Button*>& FocusNavigator::Order() {
    order.clear();
    if (const ScopeEntry* top = TopScope()) {
        Collect(*engine->Resolve(top->object));
        for (const Candidate& candidate : candidates) order.push_back(candidate.button);
    }
    return order;
}

// The button focused last in the scope if it is still there; else, when the focused button
// went (a switch showing its other button in its place), the one nearest to where it was;
// else the first.
void FocusNavigator::FocusFirstOrLast(ScopeEntry& entry, bool nearLost) {
    if (candidates.empty()) return SetFocus(nullptr);
    for (const Candidate& candidate : candidates)
        if (candidate.button->GetGameObject().Handle() == entry.lastFocused) return SetFocus(candidate.button);
    if (!nearLost) return SetFocus(candidates.front().button);
    const Candidate* nearest = &candidates.front();
    float best = -1;
    for (const Candidate& candidate : candidates) {
        const float dx = candidate.centre.x - focusedAt.x, dy = candidate.centre.y - focusedAt.y;
        const float distance = dx * dx + dy * dy;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = &candidate;
        }
    }
    SetFocus(nearest->button);
}

void FocusNavigator::Step(int by) {
    const auto at = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const Candidate& candidate) { return candidate.button == focused; });
    if (at == candidates.end()) return SetFocus(candidates.front().button);
    const auto count = static_cast<std::ptrdiff_t>(candidates.size());
    const std::ptrdiff_t next = ((at - candidates.begin()) + by + count) % count;
    SetFocus(candidates[static_cast<std::size_t>(next)].button);
}

// The nearest button whose centre lies that way, a sideways offset counting twice.
void FocusNavigator::MoveToward(Vec2 direction) {
    const auto at = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const Candidate& candidate) { return candidate.button == focused; });
    if (at == candidates.end()) return SetFocus(candidates.front().button);
    const Vec2 from = at->centre;
    Button* best = nullptr;
    float bestScore = 0;
    for (const Candidate& candidate : candidates) {
        if (candidate.button == focused) continue;
        const float dx = candidate.centre.x - from.x, dy = candidate.centre.y - from.y;
        const float along = dx * direction.x + dy * direction.y;
        if (along < 1) continue;
        const float score = along + 2 * std::fabs(dx * direction.y - dy * direction.x);
        if (!best || score < bestScore) {
            best = candidate.button;
            bestScore = score;
        }
    }
    if (best) SetFocus(best);
}

void FocusNavigator::PressFocused() {
    if (Button* button = Focused()) PressAsTap(*engine, *button);
}

// As a tap on it: down, up, click and exit to every handler on the button's object, in
// component order, while it stays live (a click may close the popup it is on).
void FocusNavigator::PressAsTap(Engine& engine, Button& button) {
    GameObject& object = button.GetGameObject();
    const ObjectHandle handle = object.Handle();
    const Rect area = object.GetComponent<RectTransform>()->ScreenRect();
    const PointerEventData data{area.Center(), area.Center(), 0};
    using Phase = void (PointerHandler::*)(const PointerEventData&);
    constexpr std::array<Phase, 4> PHASES = {&PointerHandler::OnPointerDown, &PointerHandler::OnPointerUp,
                                             &PointerHandler::OnPointerClick, &PointerHandler::OnPointerExit};
    for (const Phase phase : PHASES) {
        for (std::size_t i = 0; i < object.Components().size(); ++i) {
            if (!engine.Resolve(handle)) return;
            Component* component = object.Components()[i].get();
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* handler = dynamic_cast<PointerHandler*>(component)) (handler->*phase)(data);
        }
    }
}

void FocusNavigator::Process(const Input& input) {
    for (const PointerEvent& event : input.PointerEvents()) {
        if (event.type == PointerEvent::Type::Up) continue;
        keysInUse = false;
        wantRing = lostFocus = false;
        SetFocus(nullptr);
    }
    // Any key counts, on any screen: the arrows that swiped the board make the end popup
    // come up with its ring.
    for (uint8_t k = 1; k < static_cast<uint8_t>(Key::Count); ++k)
        if (input.GetKeyDown(static_cast<Key>(k))) keysInUse = true;
    const double now = engine->GetTime().unscaledTime;
    const ScopeEntry* topEntry = TopScope();
    const ObjectHandle top = topEntry ? topEntry->object : ObjectHandle{};
    const bool opened = !(top == currentScope);
    if (opened) {
        currentScope = top;
        scopeSince = now;
        focused = nullptr;
        focusedObject = {};
    }
    if (!topEntry) return;
    const GameObject& scopeObject = *engine->Resolve(top);
    // A scope that opens while the keys are in use shows the ring at once (as soon as one of
    // its buttons can be pressed); a focused button that went (hidden, its popup closed)
    // leaves the focus to the scope's first one.
    const double quiet = topEntry->scope->quietSeconds;
    // In a scope without arrow keys (the game's HUD) only Tab brings the ring.
    const bool tabOnly = !topEntry->arrowKeys;
    if (opened) lostFocus = false;
    if (opened && keysInUse && quiet <= 0 && !tabOnly) wantRing = true;
    if (focused && (!Focused() || !focused->CanPress() || !InScope(*focused, scopeObject))) {
        SetFocus(nullptr);
        wantRing = keysInUse;
        lostFocus = true;
    }

    if (now - scopeSince < quiet) return;  // its keys are swallowed

    const bool tab = input.GetKeyDown(Key::Tab);
    bool press = input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space);
    Vec2 arrow{};
    if (input.GetKeyDown(Key::Left)) arrow = {-1, 0};
    else if (input.GetKeyDown(Key::Right)) arrow = {1, 0};
    else if (input.GetKeyDown(Key::Up)) arrow = {0, 1};
    else if (input.GetKeyDown(Key::Down)) arrow = {0, -1};
    if (tabOnly) {
        // The arrows and WASD swipe there, E and Q move the screen's own cursor: such a key
        // hides the ring, so Enter is the screen's again.
        const bool swiped = arrow.x != 0 || arrow.y != 0 || input.GetKeyDown(Key::W) || input.GetKeyDown(Key::A) ||
                            input.GetKeyDown(Key::S) || input.GetKeyDown(Key::D) || input.GetKeyDown(Key::E) ||
                            input.GetKeyDown(Key::Q);
        if (swiped && !tab) {
            SetFocus(nullptr);
            wantRing = lostFocus = false;
        }
        arrow = {};
        if (!Focused()) press = false;
    }
    const bool navigate = tab || press || arrow.x != 0 || arrow.y != 0;
    if (!navigate && !wantRing) return;

    Collect(scopeObject);
    if (!focused) {  // the first key only shows the ring
        FocusFirstOrLast(scopes.back(), lostFocus);
        if (focused) wantRing = lostFocus = false;
        return;
    }
    if (candidates.empty()) return SetFocus(nullptr);
    if (tab) Step(input.GetKey(Key::Shift) ? -1 : 1);
    else if (arrow.x != 0 || arrow.y != 0) MoveToward(arrow);
    else if (press && now - scopeSince >= PRESS_GUARD_SECONDS) PressFocused();
}

std::optional<FocusRing> FocusNavigator::Ring() const {
    const Button* button = Focused();
    if (!button) return std::nullopt;
    const auto* rect = button->GetGameObject().GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return std::nullopt;
    const float scale = canvas->ScaleFactor();
    const Rect area = rect->ScreenRect();
    const float grow = (style.padding + style.thickness + 2 * style.edgeWidth) * scale;
    FocusRing ring;
    ring.area = {area.x - grow, area.y - grow, area.width + 2 * grow, area.height + 2 * grow};
    // As round as the rectangle allows, less a pixel: the sides keep a straight piece, so
    // the corners of a pill never meet in one point.
    ring.radius = std::max(0.0f, 0.5f * std::min(ring.area.width, ring.area.height) - 1);
    ring.thickness = style.thickness * scale;
    ring.edgeWidth = style.edgeWidth * scale;
    ring.color = style.color;
    ring.edge = style.edge;
    return ring;
}
