/*
 * Keeps one controller alive across scene loads and lets it react to each load. The first awake
 * claims g_instance; on_enable and start do nothing on a copy that lost the claim. A loaded map
 * resets the session flag and, in single-player, creates the stored creature and passes it to
 * SetPlayer, which aims the camera and finds the session controller. NextLevel comes back to the
 * same handler through a scene load. A separate keep-alive component with its own global closes
 * the code.
 */
#include "shell/game_controller.h"

#include <cctype>

#include "platform/describe.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/localization.h"
#include "shell/scene_prefabs.h"
#include "shell/seams.h"
#include "shell/stored_keys.h"

namespace RUzi::Skripty {

namespace {
eng::Ref<GameController> g_instance;
}

GameController* GameController::Instance() { return g_instance.get(); }

void GameController::awake() {
    if (g_instance) {
        // A later copy of the controller's object (its scene builder with it) gives way to the first.
        eng::log::info("GameController: a controller is already running; " + game_object().name() + " removed");
        // Returning here keeps the copy out of g_instance, and the checks in on_enable and start
        // compare against that reference.
        eng::destroy(game_object());
        return;
    }
    eng::dont_destroy_on_load(game_object());
    g_instance = this;
}

void GameController::on_enable() {
    // A non-zero loaded_handler_ means the callback is registered, so enabling twice cannot create
    // the creature twice per map. on_disable puts it back to 0 so that a later enable registers
    // again.
    if (g_instance.get() != this || loaded_handler_) return;
    loaded_handler_ = eng::scenes::on_loaded(
        [this](eng::Scene& s, eng::LoadSceneMode) { on_scene_loaded(s.name); }, this);
}

void GameController::on_disable() {
    if (loaded_handler_) eng::scenes::remove_on_loaded(loaded_handler_);
    loaded_handler_ = 0;
}

void GameController::start() {
    if (g_instance.get() != this) return;
    auto& texts = shell::LocalizationManager::Instance();
    texts.LoadApplicationLanguage();
    eng::log::info("GameController: texts in '" + texts.current_language() + "'");
    // Until this has run, SetPlayer finds scenePrefabs empty, logs an error and leaves the camera
    // unaimed.
    scenePrefabs = get_component<ScenePrefabs>();
    if (!scenePrefabs) eng::log::error("GameController: no ScenePrefabs on " + game_object().name());
}

void GameController::on_scene_loaded(const std::string& name) {
    // A match anywhere in the name counts, so "Hra" and "Hra 12" are maps and "menu" is not.
    // Leaving a map clears only isLevel; player and sessionIsFinished keep their last values.
    if (name.find("Hra") == std::string::npos) {
        isLevel = false;
        return;
    }
    sessionIsFinished = false;
    isLevel = true;
    if (shell::keys::single_player()) {
        // A stored name "rex" gives the path "Characters/Rex".
        std::string path = "Characters/" + upper_first(shell::keys::dino_name.get());
        // A missing creature logs in instantiate; the map then runs without a player.
        if (eng::GameObject* creature = eng::instantiate(path, eng::Vec3(0, 0.2f, 0), eng::Quat()))
            SetPlayer(creature);
    }
    eng::input::set_cursor_lock(eng::input::CursorLock::None);
}

void GameController::SetPlayer(eng::GameObject* param) {
    player = param;
    // Null clears both the creature and its session; the camera anchor keeps its old target.
    if (!param) {
        eng::log::warning("GameController: SetPlayer without a creature");
        playerKozaSkript = nullptr;
        return;
    }
    // The last direct child tagged "CameraAnchor" wins; grandchildren are not looked at.
    eng::Transform* target = &param->transform();
    for (eng::Transform* child : param->transform().children())
        if (child->game_object().compare_tag("CameraAnchor")) target = child;
    // The inner else answers a missing anchor, the outer one a missing builder. Both only log, so
    // the session lookup below still runs.
    if (ScenePrefabs* sp = scenePrefabs.get()) {
        if (shell::CameraTarget* anchor = sp->GetCameraAnchor()) anchor->SetTarget(target);
        else eng::log::error("GameController: the map has no camera anchor to aim at " + param->name());
    } else {
        eng::log::error("GameController: no scene builder; the camera does not follow " + param->name());
    }
    // The session is stored as a Behaviour, and PlayerSession casts it back. Without a session in
    // the creature's hierarchy the reference ends up null.
    playerKozaSkript = dynamic_cast<eng::Behaviour*>(param->get_component_in_children<shell::Session>());
}

shell::Session* GameController::PlayerSession() const {
    return dynamic_cast<shell::Session*>(playerKozaSkript.get());
}

std::string GameController::next_level_name(std::string_view current) {
    if (current == "Hra") return "Hra 2";
    // Must come before the digit rule, which would turn "Hra 19" into "Hra 110".
    if (current == "Hra 19") return "Hra";
    // The cast matters because isdigit is undefined for negative values, which a non-ASCII char
    // can have.
    if (current.empty() || !std::isdigit(static_cast<unsigned char>(current.back()))) return {};
    int last = current.back() - '0';
    // Only the last digit is replaced, and the carry comes from to_string: "Hra 9" becomes "Hra "
    // + "10", and "Hra 10" becomes "Hra 1" + "1".
    return std::string(current.substr(0, current.size() - 1)) + std::to_string(last + 1);
}

void GameController::NextLevel() {
    std::string current = eng::scenes::active().name;
    std::string next = next_level_name(current);
    if (next.empty()) {
        eng::log::warning("GameController: no next map after '" + current + "'");
        return;
    }
    eng::scenes::load(next);
}

// The argument is ignored: passing false opens the window too.
void GameController::OnScreenChange(bool /*open*/) {
    // Set before returning: a caller testing WasScreenChange right after already sees it.
    wasScreenChange = true;
    start_routine(ScreenChangeWindow());
}

eng::Routine GameController::ScreenChangeWindow() {
    co_await eng::realtime_seconds(0.1);
    wasScreenChange = false;
}

std::string GameController::upper_first(std::string_view s) {
    if (s.empty()) return {};
    // The first character is one UTF-8 sequence; upper-case just that one.
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(s[0]);
    // The lead byte gives the length: "é" starts with 0xC3, so two bytes are upper-cased together.
    // Bytes below 0xC0 keep length 1.
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    // A sequence cut off at the end of the string would otherwise make the second substr start
    // past the end and throw.
    len = std::min(len, s.size());
    return eng::to_upper_invariant(s.substr(0, len)) + std::string(s.substr(len));
}

void GameController::describe(eng::TypeBuilder<GameController>& t) {
    t.name("RUzi.Skripty.GameController")
        .field("scenePrefabs", &GameController::scenePrefabs)
        .field("isLevel", &GameController::isLevel)
        .field("player", &GameController::player)
        .field("playerKozaSkript", &GameController::playerKozaSkript)
        .field("sessionIsFinished", &GameController::sessionIsFinished)
        .field("wasScreenChange", &GameController::wasScreenChange)
        .field("isSoundEnabled", &GameController::isSoundEnabled)
        .method("SetPlayer", &GameController::SetPlayer)
        .method("OnSessionEnd", &GameController::OnSessionEnd)
        .method("NextLevel", &GameController::NextLevel)
        .method("OnScreenChange", &GameController::OnScreenChange);
}

// Clears only the reference, without destroying an object; the next controller to awake can then
// claim the slot.
void reset_game_controller() { g_instance = nullptr; }

}  // namespace RUzi::Skripty

// ---------------------------------------------------------------------------------------------
// nenicit

namespace {
eng::Ref<nenicit> g_keep_alive;
}

nenicit* nenicit::instance() { return g_keep_alive.get(); }

void nenicit::start() {
    if (g_keep_alive && g_keep_alive.get() != this) eng::destroy(game_object());
    else g_keep_alive = this;
    if (game_object().transform().parent()) {
        eng::log::warning("nenicit: " + game_object().path() + " is not a root object; it cannot outlive its scene");
        return;
    }
    eng::dont_destroy_on_load(game_object());
}

void nenicit::describe(eng::TypeBuilder<nenicit>& t) { t.name("nenicit"); }

// With the slot empty, the next nenicit to start takes it.
void reset_keep_alive() { g_keep_alive = nullptr; }
