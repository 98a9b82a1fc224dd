/*
 * Runs one creature's session, from looking up its attack values to storing its score. awake reads
 * the table, then start binds the HUD, launches Smycka and, in single player, Odpocet, and opens
 * update through isInitialized. Contacts, building hits and pending world scores feed
 * aktualniSkore and nasobek, which the delayed pair vypniDolniLabel and vypniDolniLabel2
 * multiplies into konecnySkore. attack and attack2 bracket an attack with attackk. When update
 * sees the clock run out, KonecSession forces a last bank, waits for it, then stores the best
 * score and calls AddXP.
 */
#include "freeroam/player/kozaskript.h"

#include <cmath>

#include "freeroam/player/player_movement.h"
#include "freeroam/world/links.h"
#include "freeroam/world/map_setup.h"
#include "freeroam/player/stamina.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "shell/game_controller.h"
#include "shell/hud.h"
#include "shell/localization.h"
#include "shell/notifications.h"
#include "shell/scene_prefabs.h"
#include "shell/services.h"
#include "shell/services/adverts.h"
#include "shell/services/rooms.h"
#include "shell/stored_keys.h"

using namespace eng;
using Skripty::Player::PlayerMovement;
using Skripty::Player::PowerUp;
using Skripty::Player::Stamina;

// Static, so it outlives the creature: an AddXP call in a later session still draws from the last
// finished session's seed, or from 0 before any session has ended.
int kozaskript::s_LastFrame = 0;

namespace {

// Columns are object name, attack speed and attack duration in seconds; awake copies the last two
// into rychlostUtoku and dobaUtoku.
constexpr kozaskript::AttackRow kAttackTable[] = {
    {"carnotaurus", 13, 1},     {"ankylosaurus", 5, 1},   {"velociraptor", 6, 1.083f},
    {"stegosaurus", 6, 1.05f},  {"apatosaurus", 6, 1.35f}, {"triceratops", 7, 0.8f},
    {"tiranosaurus", 8, 0.6f},  {"spinosaurus", 9, 1},    {"parasaurolophus", 11, 0.7f},
    {"Dilo", 14, 0.6f},         {"Brach", 10, 1.5f},      {"Triceratops2", 20, 0.5f},
    {"Steg2", 16, 1.15f},       {"Spino2", 18, 1.3f},     {"Rex2", 17, 1.3f},
    {"Rap2", 20, 1.4f},         {"Para2", 18, 1.2f},      {"Comp", 17, 0.5f},
    {"Anky", 19, 0.9f},         {"Dime", 18, 0.6f},       {"Ovi", 20, 1.5f},
    {"Troo", 23, 1.5f},         {"Styra", 20, 0.5f},      {"Pachy", 24, 0.5f},
    {"Proto", 21, 0.4f},        {"Oura", 19, 1},          {"Kent", 20, 1},
    {"Igua", 22, 1},            {"Galli", 29, 0.9f},      {"Carn", 25, 0.9f},
    {"Bary", 27, 0.9f},         {"Arge", 21, 0.8f},
};

RUzi::Skripty::GameController* controller_instance() { return RUzi::Skripty::GameController::Instance(); }

// Null without a game controller as well as without prefabs, so callers need a single test.
ScenePrefabs* scene_prefabs() {
    auto* gc = controller_instance();
    return gc ? gc->GetScenePrefabs() : nullptr;
}

// Accepts an empty reference, which lets a map without these HUD parts run the same code.
void set_active(const Ref<GameObject>& g, bool on) {
    if (g) g->set_active(on);
}

void set_label(const Ref<widget::Label>& l, std::string text) {
    if (l) l->set_text(std::move(text));
}

// A missing joystick reads as 0, so without one the charge state is never reached and contacts
// score only during an attack.
float joystick_vertical(const Ref<input::Joystick>& j) { return j ? j->vertical_value() : 0.0f; }

}  // namespace

kozaskript::AttackRow kozaskript::attack_for(std::string_view object_name) {
    for (const AttackRow& r : kAttackTable)
        if (r.name == object_name) return r;
    // The fallback row keeps a view of the caller's string, so that string must outlive the row;
    // awake passes the member nameDino.
    return {object_name, 10, 1};
}

std::string kozaskript::clock_text(float seconds_left) {
    // NaN, infinity and negative values all show as 0:00, and the casts to int below never see a
    // non-finite number.
    if (!std::isfinite(seconds_left) || seconds_left < 0) seconds_left = 0;
    // Both parts round down: 65.9 gives minute 1 and second 5, shown as 1:05. Minutes wrap at 60,
    // so 3600 shows 0:00.
    int minutes = static_cast<int>(std::floor(seconds_left / 60)) % 60;
    int seconds = static_cast<int>(std::floor(std::fmod(seconds_left, 60.0f)));
    return format("{0}:{1:00}", minutes, seconds);
}

float kozaskript::far_clip_for_quality(int level) {
    switch (level) {
        case 1: return 50;
        case 2: return 55;
        case 3: return 65;
        case 4: return 70;
        case 5: return 80;
        // Any other level gives 0, which start takes as "keep the camera's own far clip".
        default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up

void kozaskript::awake() {
    // The pending score and attack state live outside this object, so leftovers from an earlier
    // session are wiped before Smycka can bank them.
    freeroam::world::clear_pending_score();
    freeroam::world::set_attack_state(0);
    nameDino = game_object().name();
    AttackRow row = attack_for(nameDino);
    rychlostUtoku = row.speed;
    dobaUtoku = row.duration;
}

void kozaskript::start() {
    auto* gc = controller_instance();
    if (!gc || !gc->IsLevel()) return;
    bool single = shell::keys::single_player();
    // A copy owned by another player stops here with isInitialized still false, so its update and
    // on_application_pause do nothing.
    if (shell::keys::online() && !shell::service<shell::Rooms>().owns_view(game_object())) return;

    ScenePrefabs* sp = gc->GetScenePrefabs();
    // Without a HUD the lists stay empty and the labels null, which is why later uses test size
    // and null first.
    if (UIRootHelper* hud = sp ? sp->GetUiRootHelper() : nullptr) {
        pauseObj = hud->GetPauseObj();
        labely = hud->GetLabely();
        objDole = hud->GetObjDole();
        odpocetCasuLabel = hud->GetOdpocetCasuLabel();
        odpocetLabel = hud->GetOdpocetLabel();
        konecHry = hud->GetKonecHry();
    } else {
        log::warning(describe_self() + ": no HUD references in this map; the session runs without a HUD");
    }
    playerMovement = get_component<PlayerMovement>();
    stamina = get_component<Stamina>();
    isMP = shell::keys::online();
    powerUp = game_object().add_component<PowerUp>();
    isSoundEnabled = shell::keys::sound.get() == 1;

    if (!attackIcon.empty())
        if (TouchCanvasHelper* touch = sp ? sp->GetTouchCanvasHelper() : nullptr) touch->SetAttackIcon(attackIcon);

    if (Camera* cam = sp ? sp->GetCamera() : nullptr)
        if (float far = far_clip_for_quality(quality::level()); far > 0) cam->far_clip = far;

    controller = get_component_in_parent<CharacterController>(true);
    if (GameObject* canvas = find_with_tag("TouchCanvas"))
        if (auto* touch = canvas->get_component<TouchCanvasHelper>()) ovladani = touch->GetOvladani();
    // The stick may sit on the control object itself or on one of its children, so both places are
    // searched.
    if (!ovladani.empty() && ovladani[0]) {
        joystick = ovladani[0]->get_component<input::Joystick>();
        if (!joystick) joystick = ovladani[0]->get_component_in_children<input::Joystick>(true);
    }

    // The first roar comes after 5 to 14 s, as the integer range leaves out its upper end; bekot
    // then schedules the next one itself.
    invoke("bekot", static_cast<float>(Random::range(5, 15)));

    if (single) {
        set_active(odpocetLabel ? Ref<GameObject>(&odpocetLabel->game_object()) : Ref<GameObject>(), true);
        invoke("reklama", 0.5f);
        if (labely.size() > 1) set_label(labely[1], "0");
        start_routine(Odpocet(), "Odpocet");
    } else if (odpocetLabel) {
        odpocetLabel->game_object().set_active(false);
    }
    start_routine(Smycka(), "Smycka");
    // Set last, so update cannot run on half-bound references.
    isInitialized = true;
}

// Starts at index 1 because pauseObj[0] is the pause panel, which pauza switches the opposite way.
// The size tests allow shorter lists.
void kozaskript::set_hud(bool playing) {
    for (size_t i = 1; i < 3 && i < pauseObj.size(); ++i) set_active(pauseObj[i], playing);
    for (size_t i = 0; i < 2 && i < ovladani.size(); ++i) set_active(ovladani[i], playing);
}

// The label keeps its initial text for the first second, then shows 2 and 1. The clock starts only
// when timerr is set at the end, so the countdown takes nothing off the session time.
Routine kozaskript::Odpocet() {
    set_hud(false);
    co_await seconds(1);
    set_label(odpocetLabel, "2");
    co_await seconds(1);
    set_label(odpocetLabel, "1");
    co_await seconds(1);
    if (odpocetLabel) odpocetLabel->game_object().set_active(false);
    timerr = true;
    set_hud(true);
}

Routine kozaskript::Smycka() {
    for (;;) {
        co_await seconds(0.25);
        // Scores left by the world are picked up here rather than at the moment they arrive, so a
        // collapse can wait up to a quarter second before it joins the combo.
        int pending = freeroam::world::pending_score();
        if (pending >= 1) PridatScoreDomy(pending);
        // The absolute value makes pulling the stick back count as a charge too; 0.6 itself is not
        // enough.
        freeroam::world::set_attack_state(std::fabs(joystick_vertical(joystick)) > 0.6f ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Each frame

void kozaskript::update() {
    if (!isInitialized) return;
    if (input::get_key_down("o")) AddXP(false);
    if (input::get_button_down("Jump") && stamina && stamina->CanAttack()) attack();
    // Escape only opens the pause; the pauzaBool test keeps a second press from toggling it off
    // again.
    if (input::get_key_down("Escape") && !pauzaBool) pauza();
    if (input::get_key_down("Space") && stamina && stamina->CanAttack()) attack();

    float dt = Time::delta_time();
    if (timerr && timer >= 0) {
        // Shows the time before this frame is taken off, so the first text is the full session
        // time.
        set_label(odpocetCasuLabel, clock_text(timer));
        timer -= dt;
        if (timer <= 0) {
            timerr = false;
            // timerr is a bound field that could be switched on again; this private flag still
            // lets KonecSession start once only.
            if (!end_started_) {
                end_started_ = true;
                start_routine(KonecSession(), "KonecSession");
            }
        }
    }

    if (CharacterController* cc = controller.get()) {
        // Standing on the ground holds the fall speed at one frame's worth, so stepping off a ledge
        // starts a fresh fall instead of one that has been building up since the session began.
        if (grounded_) moveDirection.y = 0;
        // Speed builds up by gravity * dt and is scaled by dt again for the move. With gravity 2
        // and dt 0.02 a grounded creature gets speed -0.04 and moves -0.0008, a small downward
        // push that lets the move report ground contact.
        moveDirection.y -= gravity * dt;
        Vec3 motion = moveDirection * dt;
        // With dt 0 no move is made and grounded_ keeps its last value. A non-finite motion is
        // dropped so that it never reaches the controller.
        if (std::isfinite(motion.x) && std::isfinite(motion.y) && std::isfinite(motion.z) && dt > 0)
            grounded_ = (cc->move(motion) & kCollidedBelow) != 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Attack

void kozaskript::attack() {
    // Blocks a second attack until attack2 clears the flag, which also covers the two input checks
    // in update both firing in one frame. Stamina is tested by update, not here.
    if (attackk) return;
    freeroam::world::set_attack_state(2);
    attackk = true;
    if (isSoundEnabled && utokAudioSource && !utokkliky.empty()) {
        // Picks among the first two clips at most; the count doubles as the excluded upper end of
        // the draw, so a single clip always gives index 0.
        size_t n = std::min<size_t>(2, utokkliky.size());
        const auto& clip = utokkliky[static_cast<size_t>(Random::range(0, static_cast<int>(n)))];
        if (clip) utokAudioSource->play_one_shot(clip);
    }
    exploze();
    // The table's duration sets the end: Rex2 attacks for 1.3 s, an unlisted name for 1 s.
    invoke("attack2", dobaUtoku);
    if (playerMovement) {
        playerMovement->OnAttackStart(rychlostUtoku, dobaUtoku);
        if (stamina) stamina->OnAttackStart();
    }
}

void kozaskript::attack2() {
    attackk = false;
    if (hejbeSe)
        if (auto* a = game_object().get_component_in_children<Animator>(true)) a->set_bool("run", true);
    // When attack2 is called directly, the scheduled call is still waiting; left in place, it
    // would cut the next attack short.
    cancel_invoke("attack2");
    freeroam::world::set_attack_state(0);
    if (playerMovement) {
        playerMovement->OnAttackEnd();
        if (stamina) stamina->OnAttackEnd();
    }
}

// Works in two passes: damage messages first, then a push on the rigid bodies found by a fresh
// query.
void kozaskript::exploze() {
    Vec3 p = transform().position();
    // The kept buffer is taken for the call (a handler that explodes again finds it empty and uses a
    // fresh one) and put back afterwards.
    std::vector<Collider*> hits = std::move(hits_);
    physics::overlap_sphere_into(p, explosionRadius, hits);
    for (Collider* c : hits) {
        Ref<Collider> hit(c);
        // Distance runs to the nearest point of the bounds, not to the centre, so a large building
        // beside the creature takes nearly full damage.
        float d = Vec3::distance(p, c->closest_point_on_bounds(p));
        // Damage falls linearly to 0 at the edge: at distance 0.5 with radius 2 the share is 0.25,
        // and 300 becomes 225. A radius of 0 gives share 1 and so no damage, without dividing by
        // zero.
        float share = explosionRadius > 0 ? mathf::clamp01(d / explosionRadius) : 1.0f;
        float damage = (1 - share) * explosionDamage;
        // A remote copy sends no damage but still pushes bodies in the second pass.
        if (!isRemote && hit)
            hit->game_object().send_message_upwards("ApplyDamage", damage, SendOptions::DontRequireReceiver);
    }
    // Asks again because damage handlers may have removed or added objects; the push goes to what
    // stands there now.
    physics::overlap_sphere_into(p, explosionRadius, hits);
    for (Collider* c : hits) {
        Ref<Collider> hit(c);
        if (!hit) continue;
        if (Rigidbody* rb = hit->attached_rigidbody()) rb->add_explosion_force(explosionPower, p, explosionRadius, 3);
    }
    // Cleared so no collider pointers are kept between calls, while the capacity is saved for the
    // next blast.
    hits.clear();
    hits_ = std::move(hits);
}

// ---------------------------------------------------------------------------------------------
// Contacts

void kozaskript::on_trigger_enter(Collider& other) {
    GameObject& g = other.game_object();
    if (g.compare_tag("Rigid")) {
        // The building's component starts working only once the creature touches its trigger. It
        // is found by name, so this code needs no knowledge of its type.
        if (Component* building = g.get_component("Destrukce_domu")) building->set_enabled(true);
    } else if (g.compare_tag("zradlo")) {
        if (dupaniAudioSource && !klipy.empty() && klipy[0]) dupaniAudioSource->play_one_shot(klipy[0], 1);
        // Offline the food is destroyed directly; online the room service does it, since the
        // object is shared with other players.
        if (!isMP) {
            destroy(g);
        } else {
            shell::service<shell::Rooms>().destroy_food(g);
        }
    }
}

void kozaskript::on_collision_enter(const Collision& c) {
    if (konec) return;
    GameObject* other = c.game_object.get();
    if (!other) return;
    // The blast below may destroy the struck object through its damage handlers; this reference
    // turns empty then, and the handler stops before touching it.
    Ref<GameObject> keep(other);
    if (attackk) {
        Vec3 lp = transform().local_position();
        if (Rigidbody* rb = c.rigidbody.get()) rb->add_force({4 * lp.x, 200, 4 * lp.z});
        exploze();
        if (!keep) return;
    }
    // Past this point a contact counts only while charging with the stick or attacking; plain
    // walking into things gives nothing.
    if (!(std::fabs(joystick_vertical(joystick)) > 0.6f || attackk)) return;

    const std::string tag = other->tag();
    const std::string name = other->name();
    bool human = tag == "male" || tag == "female";
    // posun is true while the strip slides away and the combo waits to be banked; contacts add no
    // points in that second.
    if ((human || tag == "wood" || tag == "voda" || tag == "exploze") && !posun) {
        show_bar();
        if (isSoundEnabled) {
            if (auto* src = other->get_component<AudioSource>()) src->play();
            else log::error(describe_self() + " audiosource null on: " + name + " tag: " + tag);
        }
        // A person is worth 50 to 499 points, other objects 2 to 19.
        aktualniSkore += human ? Random::range(50, 500) : Random::range(2, 20);
        // Only a name different from the last one raises the multiplier and restarts the 2 s
        // timer; repeated contact with the same name just adds points. Cancelling before
        // scheduling leaves one bank pending rather than several.
        if (name != posledniObjNazev) {
            posledniObjNazev = name;
            ++nasobek;
            cancel_invoke("vypniDolniLabel");
            invoke("vypniDolniLabel", 2);
        }
        set_combo_label();
    }

    auto effect = [&](size_t index) {
        if (index >= Partikly.size() || !Partikly[index]) return;
        GameObject* fx = instantiate(*Partikly[index], other->transform().position(), Quat::identity());
        if (fx && !isSoundEnabled)
            if (auto* src = fx->get_component_in_children<AudioSource>(true)) src->mute = true;
        // The new tag makes the effect happen once per object: later hits score as wood. If the
        // effect template is missing, the function has already returned and the tag stays.
        other->set_tag("wood");
    };
    if (other->compare_tag("voda")) effect(0);
    if (other->compare_tag("exploze")) effect(1);
    if (other->compare_tag("male") || other->compare_tag("female")) {
        bool male = other->compare_tag("male");
        Vec3 at = other->transform().position();
        GameObject* ragdoll = male ? InstantiateFromResources::InstantiateMaleRagdoll(at, Quat::identity())
                                   : InstantiateFromResources::InstantiateFemaleRagdoll(at, Quat::identity());
        if (isSoundEnabled)
            if (auto* src = other->get_component<AudioSource>()) src->play();
        // The ragdoll is a separate object that goes after 4 s; the struck person is switched off
        // through its own component below.
        if (ragdoll) destroy(ragdoll, 4);
        if (Component* knock = other->get_component("vypniPostavu")) call_method(*knock, "vypni");
    }
}

// ---------------------------------------------------------------------------------------------
// Combo and bank

void kozaskript::show_bar() {
    if (objDole) {
        if (auto* sprite = objDole->get_component<widget::Sprite>()) sprite->set_enabled(true);
        objDole->set_active(true);
    }
    if (!labely.empty() && labely[0]) labely[0]->set_enabled(true);
}

// Multiplier first, then unbanked points: 3 and 120 read 3X120.
void kozaskript::set_combo_label() {
    if (!labely.empty()) set_label(labely[0], std::to_string(nasobek) + "X" + std::to_string(aktualniSkore));
}

// Adds 5 to 19 points per building hit and pushes the bank back to 2 s from now, so steady hits
// keep the combo open. The caller decides whether the multiplier grows.
void kozaskript::OnDestroying(bool canIncreaseMultiplier) {
    if (konec) return;
    show_bar();
    aktualniSkore += Random::range(5, 20);
    if (canIncreaseMultiplier) ++nasobek;
    cancel_invoke("vypniDolniLabel");
    invoke("vypniDolniLabel", 2);
    set_combo_label();
}

// Adds 10 to 99 points on top of the given score and always raises the multiplier. The strip
// leaves after 0.2 s instead of 2.
void kozaskript::PridatScoreDomy(int score) {
    show_bar();
    aktualniSkore += score + Random::range(10, 100);
    ++nasobek;
    cancel_invoke("vypniDolniLabel");
    invoke("vypniDolniLabel", 0.2f);
    set_combo_label();
    // Without this, Smycka would bank the same amount again at its next poll.
    freeroam::world::clear_pending_score();
}

// First half of the bank: closes contact scoring through posun and leaves 1 s for the animation.
// The second half is scheduled even without a bar, so points are banked in maps with no HUD.
void kozaskript::vypniDolniLabel() {
    posun = true;
    if (objDole)
        if (auto* anim = objDole->get_component<Animation>()) anim->play("LabelDole");
    invoke("vypniDolniLabel2", 1);
}

void kozaskript::vypniDolniLabel2() {
    if (objDole) {
        if (auto* anim = objDole->get_component<Animation>()) anim->play("LAbelDoleZnova");
        if (auto* sprite = objDole->get_component<widget::Sprite>()) sprite->set_enabled(false);
    }
    if (!labely.empty() && labely[0]) labely[0]->set_enabled(false);
    // A combo of 3X120 adds 360 to the session score.
    konecnySkore += nasobek * aktualniSkore;
    posun = false;
    // Sends the running total, not just the combo banked now.
    if (isMP)
        if (Component* transfer = game_object().get_component("prenosinfa2")) call_method(*transfer, "prenos", konecnySkore);
    if (labely.size() > 1) set_label(labely[1], std::to_string(konecnySkore));
    // Back to 1, not 0, so the next combo's points count at least once.
    nasobek = 1;
    aktualniSkore = 0;
}

// ---------------------------------------------------------------------------------------------
// Pause, end, experience

void kozaskript::pauza() {
    // Once the session has ended the pause can no longer be toggled, which keeps the time scale
    // and the end panel as they are.
    if (konec) return;
    shell::service<shell::Adverts>().interstitial();
    pauzaBool = !pauzaBool;
    if (pauzaBool) {
        if (!pauseObj.empty()) set_active(pauseObj[0], true);
        // Hides the playing controls while pauseObj[0] is up; resuming reverses both and restores
        // the time scale.
        set_hud(false);
        Time::set_time_scale(0);
    } else {
        if (!pauseObj.empty()) set_active(pauseObj[0], false);
        set_hud(true);
        Time::set_time_scale(1);
    }
    if (playerMovement) playerMovement->OnPause(pauzaBool);
    if (!pauzaBool) input::set_cursor_lock(input::CursorLock::None);
}

void kozaskript::on_application_pause(bool paused) {
    if (!paused || !isInitialized) return;
    if (scenes::active().name == "menu") return;
    // pauza toggles, so calling it while already paused would resume the game. Returning to the
    // application does not resume; the player has to.
    if (!pauzaBool) pauza();
}

// The order matters: konec closes the session to new contacts, the pending bank is replaced by one
// started at once, and only after the wait is the score compared.
Routine kozaskript::KonecSession() {
    if (auto* gc = controller_instance()) gc->OnSessionEnd();
    if (playerMovement) playerMovement->StopEase(1);
    konec = true;
    cancel_invoke("vypniDolniLabel");
    vypniDolniLabel();
    // vypniDolniLabel2 runs 1 s after the call above, so konecnySkore holds the last combo when
    // the wait ends.
    co_await seconds(2.3);
    if (shell::keys::best_score.get() < konecnySkore) shell::keys::best_score.set(konecnySkore);
    // Must come before AddXP, which seeds its draw with this value.
    s_LastFrame = static_cast<int>(Time::frame_count());
    AddXP(false);
    set_hud(false);
    if (!konecHry.empty()) set_active(konecHry[0], true);
    if (konecHry.size() > 1 && konecHry[1]) {
        auto* label = konecHry[1]->get_component<widget::Label>();
        if (!label) label = konecHry[1]->get_component_in_children<widget::Label>(true);
        if (label) label->set_text(shell::LocalizationManager::Instance().Format(4005, shell::keys::best_score.get()));
    }
    // AddXP returns without saving when the score is under 1000, so the best score needs its own
    // save here.
    prefs::save();
}

// A reward skips the 1000-point threshold; other calls need that much banked score.
void kozaskript::AddXP(bool isReward) {
    if (!isReward && konecnySkore < 1000) {
        log::info(describe_self() + " too low score. Not adding xp & can not level up");
        return;
    }
    // Seeding makes the gain depend on s_LastFrame alone: until another session ends, repeated
    // calls draw the same amount.
    Random::init_state(static_cast<uint32_t>(s_LastFrame));
    float gain = static_cast<float>(Random::range(300, 1500)) * 0.001f;
    // A stored value that is not a number (read as 0), or absurdly large, would never finish the loop below.
    float stored = shell::keys::experience.get();
    // A gain lies between 0.3 and 1.499. Stored 0.8 plus gain 1.25 is 2.05: two levels are granted
    // and 0.05 is kept. The cap limits the loop to about a thousand rounds.
    float x = gain + std::min(std::fabs(stored), 1000.0f);
    UINotificationsController* notes = nullptr;
    // Without a notifications controller the levels are still granted, just silently.
    if (ScenePrefabs* sp = scene_prefabs()) notes = sp->GetUINotificationsController();
    while (x >= 1) {
        shell::keys::level.set(shell::keys::level.get() + 1);
        if (notes) notes->Notify(UINotificationsController::Type::Top, shell::LocalizationManager::Instance().GetText(4012));
        x -= 1;
    }
    shell::keys::experience.set(x);
    prefs::save();
}

void kozaskript::tomenu() { scenes::load(shell::keys::amazon.get() == 1 ? "Menu_amazon" : "menu"); }

void kozaskript::pohyb() {
    // Tested before the flag is set, so repeated calls while moving do not stack a second footstep
    // timer.
    if (!hejbeSe) invoke_repeating("dupaniFunkce", 0.3f, 0.3f);
    hejbeSe = true;
}

// Undoes pohyb: stops the footsteps and lets the next start of movement schedule them anew.
void kozaskript::pohyb2() {
    cancel_invoke("dupaniFunkce");
    hejbeSe = false;
}

// ---------------------------------------------------------------------------------------------
// Sounds and the interstitial

void kozaskript::reklama() {
    shell::service<shell::Adverts>().interstitial();
}

void kozaskript::bekot() {
    // With sound off the roar is not rescheduled either, so the chain ends here.
    if (!isSoundEnabled) return;
    if (bekotAudioSource) bekotAudioSource->play();
    invoke("bekot", static_cast<float>(Random::range(5, 15)));
}

void kozaskript::dupaniFunkce() {
    if (!isSoundEnabled || !dupaniAudioSource || footStepKlipy.empty()) return;
    // The list size is the excluded upper end, so any clip can come up and the index stays in
    // range.
    const auto& clip = footStepKlipy[static_cast<size_t>(Random::range(0, static_cast<int>(footStepKlipy.size())))];
    if (clip) dupaniAudioSource->play_one_shot(clip);
}

void kozaskript::describe(TypeBuilder<kozaskript>& t) {
    // The names passed to invoke, invoke_repeating and cancel_invoke appear below as method
    // strings, so a rename has to change both places. References that start looks up itself, such
    // as playerMovement and stamina, are not bound.
    t.name("kozaskript")
        .field("cameraDistance", &kozaskript::cameraDistance)
        .field("controller", &kozaskript::controller)
        .field("moveDirection", &kozaskript::moveDirection)
        .field("gravity", &kozaskript::gravity)
        .field("attackIcon", &kozaskript::attackIcon)
        .field("pauzaBool", &kozaskript::pauzaBool)
        .field("ovladani", &kozaskript::ovladani)
        .field("pauseObj", &kozaskript::pauseObj)
        .field("joystick", &kozaskript::joystick)
        .field("klipy", &kozaskript::klipy)
        .field("Partikly", &kozaskript::Partikly)
        .field("labely", &kozaskript::labely)
        .field("objDole", &kozaskript::objDole)
        .field("posledniObjNazev", &kozaskript::posledniObjNazev)
        .field("nasobek", &kozaskript::nasobek)
        .field("aktualniSkore", &kozaskript::aktualniSkore)
        .field("konecnySkore", &kozaskript::konecnySkore)
        .field("posun", &kozaskript::posun)
        .field("odpocetCasuLabel", &kozaskript::odpocetCasuLabel)
        .field("timer", &kozaskript::timer)
        .field("timerr", &kozaskript::timerr)
        .field("odpocetLabel", &kozaskript::odpocetLabel)
        .field("explosionRadius", &kozaskript::explosionRadius)
        .field("explosionPower", &kozaskript::explosionPower)
        .field("explosionDamage", &kozaskript::explosionDamage)
        .field("isMP", &kozaskript::isMP)
        .field("isRemote", &kozaskript::isRemote)
        .field("dobaUtoku", &kozaskript::dobaUtoku)
        .field("hejbeSe", &kozaskript::hejbeSe)
        .field("footStepKlipy", &kozaskript::footStepKlipy)
        .field("konecHry", &kozaskript::konecHry)
        .field("dupaniAudioSource", &kozaskript::dupaniAudioSource)
        .field("utokAudioSource", &kozaskript::utokAudioSource)
        .field("bekotAudioSource", &kozaskript::bekotAudioSource)
        .field("utokkliky", &kozaskript::utokkliky)
        .field("attackk", &kozaskript::attackk)
        .field("konec", &kozaskript::konec)
        .field("nameDino", &kozaskript::nameDino)
        .field("rychlostUtoku", &kozaskript::rychlostUtoku)
        .field("isInitialized", &kozaskript::isInitialized)
        .field("isSoundEnabled", &kozaskript::isSoundEnabled)
        .method("pauza", &kozaskript::pauza)
        .method("AddXP", &kozaskript::AddXP)
        .method("tomenu", &kozaskript::tomenu)
        .method("pohyb", &kozaskript::pohyb)
        .method("pohyb2", &kozaskript::pohyb2)
        .method("OnDestroying", &kozaskript::OnDestroying)
        .method("PridatScoreDomy", &kozaskript::PridatScoreDomy)
        .method("vypniDolniLabel", &kozaskript::vypniDolniLabel)
        .method("vypniDolniLabel2", &kozaskript::vypniDolniLabel2)
        .method("attack", &kozaskript::attack)
        .method("attack2", &kozaskript::attack2)
        .method("exploze", &kozaskript::exploze)
        .method("reklama", &kozaskript::reklama)
        .method("bekot", &kozaskript::bekot)
        .method("dupaniFunkce", &kozaskript::dupaniFunkce)
        .routine("Smycka", &kozaskript::Smycka);
}
