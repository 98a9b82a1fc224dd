/*
 * Holds several small, independent components: buttons that forward a click as a named message, a
 * three-way difficulty choice, creature data, a screenshot key and an object that hides itself.
 * WexelButton works in two steps: start settles the receiver, and each later click sends to it.
 * The describe methods give the engine the names of fields and methods.
 */
#include "shell/small_pieces.h"

#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "shell/game_controller.h"

// Only logs; it is the behaviour of a button whose class brings no click action of its own.
void WexelButtonBase::OnClick() { eng::log::info(name() + " base OnClick"); }

eng::widget::Button* WexelButtonBase::UIButton() const { return get_component<eng::widget::Button>(); }

void WexelButtonBase::describe(eng::TypeBuilder<WexelButtonBase>& t) {
    t.name("WexelButtonBase").method("OnClick", &WexelButtonBase::OnClick);
}

void WexelButton::start() {
    int i = static_cast<int>(listenerType);
    // listenerType is range-checked because it indexes the table. A value outside it gives an
    // empty name instead of a read past the end.
    selected = i >= 0 && i < static_cast<int>(Listener::typesStrings.size()) ? std::string(Listener::typesStrings[i])
                                                                            : std::string();
    if (selected == Listener::typesStrings[static_cast<int>(Listener::Type::Player)]) {
        // The player is looked up once, here, so it must exist by the time start runs. Without a
        // controller the receiver stays null and a click logs an error.
        auto* gc = RUzi::Skripty::GameController::Instance();
        listenerGo = gc ? gc->Player() : nullptr;
    } else {
        listenerGo = inspectorParam;
    }
}

void WexelButton::OnClick() {
    eng::GameObject* g = listenerGo.get();
    // Read at each click, not cached as a pointer, because the receiver may have gone since start.
    if (!g) {
        eng::log::error(describe_self() + ": no receiver for '" + callback + "'");
        return;
    }
    g->send_message(callback, {}, eng::SendOptions::RequireReceiver);
}

void WexelButton::describe(eng::TypeBuilder<WexelButton>& t) {
    t.name("WexelButton")
        .inherit<WexelButtonBase>()
        .field("callback", &WexelButton::callback)
        .field("listenerType", &WexelButton::listenerType)
        .field("inspectorParam", &WexelButton::inspectorParam)
        .field("selected", &WexelButton::selected)
        .field("listenerGo", &WexelButton::listenerGo)
        .method("OnClick", &WexelButton::OnClick);
}

namespace {
// Sets one toggle. A missing object and an object without a Toggle get the same warning, and the
// caller goes on to its other toggles.
void set_toggle(const eng::Ref<eng::GameObject>& g, bool on) {
    eng::GameObject* o = g.get();
    auto* t = o ? o->get_component<eng::widget::Toggle>() : nullptr;
    if (t) t->set_value(on);
    else eng::log::warning("SelectDifficulty: a difficulty toggle is missing");
}
}  // namespace

// Writes all three toggles, here and in the two methods below, so exactly one is on afterwards
// whatever was on before, provided all three exist.
void SelectDifficulty::SelectEasy() {
    set_toggle(easy, true);
    set_toggle(med, false);
    set_toggle(hard, false);
}
void SelectDifficulty::SelectMed() {
    set_toggle(med, true);
    set_toggle(easy, false);
    set_toggle(hard, false);
}
void SelectDifficulty::SelectHard() {
    set_toggle(med, false);
    set_toggle(easy, false);
    set_toggle(hard, true);
}

void SelectDifficulty::describe(eng::TypeBuilder<SelectDifficulty>& t) {
    t.name("SelectDifficulty")
        .field("easy", &SelectDifficulty::easy)
        .field("med", &SelectDifficulty::med)
        .field("hard", &SelectDifficulty::hard)
        .method("SelectEasy", &SelectDifficulty::SelectEasy)
        .method("SelectMed", &SelectDifficulty::SelectMed)
        .method("SelectHard", &SelectDifficulty::SelectHard);
}

void DinoParams::describe(eng::TypeBuilder<DinoParams>& t) {
    t.name("DinoParams").field("Name", &DinoParams::Name).field("RequiredLevel", &DinoParams::RequiredLevel);
}

void screenshots::update() {
    if (!eng::input::get_key_down("g")) return;
    eng::log::info("aa");
    // Raised before the name is made: with counter at 0 the first picture is "screen1.png" and the
    // next "screen2.png". A counter that starts again at 0 produces the same names again.
    ++counter;
    std::string file = "screen" + std::to_string(counter) + ".png";
    eng::rendering::capture_screenshot(eng::data_dir::get() / file);
}

void screenshots::describe(eng::TypeBuilder<screenshots>& t) {
    t.name("screenshots").field("counter", &screenshots::counter);
}

// Switches off its own object on waking. Nothing in this class switches it back on, so showing it
// is up to other code.
void varkeloButtonHide::awake() { game_object().set_active(false); }

void varkeloButtonHide::describe(eng::TypeBuilder<varkeloButtonHide>& t) { t.name("varkeloButtonHide"); }
