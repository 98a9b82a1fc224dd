#include "shell/escape.h"

#include "platform/describe.h"
#include "platform/input.h"
#include "shell/game_controller.h"

bool IEscapable::blocked() {
    auto* gc = RUzi::Skripty::GameController::Instance();
    return gc && gc->WasScreenChange();
}

void IEscapable::acted() {
    if (auto* gc = RUzi::Skripty::GameController::Instance()) gc->OnScreenChange(true);
}

void EscapeController::start() {
    escapables.clear();
    for (auto& screen : screens) {
        eng::GameObject* g = screen.get();
        if (!g) continue;
        for (auto& c : g->components())
            if (dynamic_cast<IEscapable*>(c.get())) {
                escapables.push_back(c.get());
                break;
            }
    }
    isInitialized = !escapables.empty();
}

void EscapeController::update() {
    if (isInitialized && eng::input::get_key_down("Escape")) dispatch();
}

void EscapeController::dispatch() {
    // Every screen hears the press; the first that acts opens the screen-change window and the later
    // ones see it and stay quiet. A screen destroyed since start is skipped.
    for (auto& e : escapables)
        if (auto* s = dynamic_cast<IEscapable*>(e.get())) s->OnEscape();
}

void EscapeController::describe(eng::TypeBuilder<EscapeController>& t) {
    t.name("EscapeController").field("screens", &EscapeController::screens).field("isInitialized", &EscapeController::isInitialized);
}
