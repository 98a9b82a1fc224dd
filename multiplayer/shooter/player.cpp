/*
 * Carries a shooter player across the room: pose, weapon effects, damage, name label and kill
 * feed. The same components run on every client's copy of a player, and nearly every method first
 * asks whether this client owns the object. The owner streams its pose and remote copies glide
 * towards it; damage is sent to all copies, and each client then does only its own share of the
 * bookkeeping. A death leaves a ragdoll, which on the owner's client asks for the next spawn.
 * Texts from the network are cleaned and cut before they are stored or shown.
 */
#include "multiplayer/shooter/player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "multiplayer/match.h"
#include "multiplayer/room_counts.h"
#include "multiplayer/wire.h"
#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace multiplayer {

using namespace eng;

namespace {

// Length limits for player names, team names and the feed's middle text. Senders and receivers
// both apply them, so a longer text from another client is still cut on arrival.
constexpr size_t kNameChars = 24, kTeamChars = 32, kFeedChars = 40;
constexpr std::array<std::string_view, 8> kMelee = {"baseball_bat", "aluminium_bat", "cleaver", "machete",
                                                    "crowbar", "fireaxe", "kitchenknife", "pipewrench"};

// The team is read from the local player's room properties on each call, so a change shows up at
// once. No properties or no team gives an empty string, which callers treat as having no team.
std::string local_team() {
    const room::Props* p = room::props_of(room::local_player());
    if (!p) return {};
    auto t = room::get<std::string>(*p, std::string(kTeamName));
    return t ? plain_text(*t, kTeamChars) : std::string();
}

bool mine_of(const Component& c) {
    room::RoomView* v = room::RoomView::get(c);
    return v && v->is_mine();
}

// Whole numbers print without decimals, as 57 does, and others in short form, such as 2.5. The
// bound of 1e9 keeps the cast within int. NaN fails the first comparison and infinity the second,
// so both go through "%g", which lets DoDamage log them.
std::string number_text(float v) {
    char buf[32];
    if (std::floor(v) == v && std::fabs(v) < 1e9f) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    else std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

namespace {

// The game's match controller read as the templates read it, added beside it on first use.
class MatchReader : public Behaviour, public TemplateMatch {
public:
    // Looked up on each call instead of being stored, so the readers below fall back to an empty
    // text or white when the controller is absent. Any team number other than 1 reads team 2.
    RoomMultiplayerMenu* match() const { return game_object().get_component<RoomMultiplayerMenu>(); }
    std::string template_game_mode() const override { return match() ? match()->gameMode : std::string(); }
    std::string template_team_name(int team) const override {
        RoomMultiplayerMenu* m = match();
        return m ? (team == 1 ? m->team_1.teamName : m->team_2.teamName) : std::string();
    }
    Color template_team_color(int team) const override {
        RoomMultiplayerMenu* m = match();
        return m ? (team == 1 ? m->team_1_Color : m->team_2_Color) : Color::white();
    }
    static void describe(TypeBuilder<MatchReader>& t) { t.name("Multiplayer.TemplateMatchReader"); }
};

}  // namespace

// An object that already answers as TemplateMatch is used as it is. Otherwise a reader is added
// beside the match controller, and the next call finds that reader first, so repeated calls do not
// pile up components.
TemplateMatch* template_match_on(GameObject& g) {
    if (auto* m = g.get_component<TemplateMatch>()) return m;
    if (g.get_component<RoomMultiplayerMenu>()) return g.add_component<MatchReader>();
    return nullptr;
}

// Hands back the tagged object even when it has no match controller, because the kill feed on it
// can still take messages. A null result means deathmatch to the callers: no team mates and no
// team scores. The warning is given once, however many players ask.
TemplateMatch* find_template_match(GameObject** network_object) {
    static bool warned = false;
    GameObject* g = find_with_tag("Network");
    if (network_object) *network_object = g;
    TemplateMatch* m = g ? template_match_on(*g) : nullptr;
    if (!m && !warned) {
        log::warning(g ? "no match controller on the object tagged \"Network\"; playing as deathmatch"
                       : "no object tagged \"Network\"; playing as deathmatch without a kill feed");
        warned = true;
    }
    return m;
}

std::string plain_text(std::string s, size_t max_chars) {
    room::clean_text(s, max_chars);
    return s;
}

// ---------------------------------------------------------------------------------------------
// PlayerNetworkController

bool PlayerNetworkController::is_melee(const std::string& weapon) {
    return std::find(kMelee.begin(), kMelee.end(), weapon) != kMelee.end();
}

bool PlayerNetworkController::mine() const { return mine_of(*this); }

// Scripts are destroyed for good while objects are only switched off, so something may switch the
// objects on again; ReDeactivatePlayerObjects() repeats this for that case. Entries that no longer
// resolve are skipped.
void PlayerNetworkController::switch_off_local() {
    for (auto& o : localObjectsToDeactivate)
        if (GameObject* g = o.get()) g->set_active(false);
    for (auto& c : localScriptsToDeactivate)
        if (Component* x = c.get()) eng::destroy(x);
}

// The owner's copy loses the parts meant for others to see, and a remote copy loses those meant
// for the player himself. The look target is switched on for remote copies because update() moves
// it to show where that player aims. `started_` holds update() back until this split has been
// made.
void PlayerNetworkController::start() {
    if (mine()) {
        switch_off_local();
    } else {
        for (auto& o : remoteObjectsToDeactivate)
            if (GameObject* g = o.get()) g->set_active(false);
        for (auto& c : remoteScriptsToDeactivate)
            if (Component* x = c.get()) eng::destroy(x);
        game_object().set_tag("Remote");
        if (Transform* t = lookTarget.get(); t && !t->game_object().active_self()) t->game_object().set_active(true);
    }
    rmm = find_template_match();
    started_ = true;
}

void PlayerNetworkController::ReDeactivatePlayerObjects() {
    if (mine()) switch_off_local();
}

void PlayerNetworkController::update() {
    if (!started_) return;
    if (is_melee(currentWeaponName))
        if (Animation* a = ruce.get()) a->play(strileni ? "axe_hit1" : "holdingmeele1h");
    playerIsOurs = mine();
    if (playerIsOurs) return;

    // Moves a fixed share of the remaining way each frame: at 0.02 s the factor is 0.16, so a gap
    // of 1 m shrinks to 0.84 m. This smooths the steps between stream messages. The aim's rotation
    // is set directly.
    float k = 8 * Time::delta_time();
    Transform& t = transform();
    t.set_position(Vec3::lerp(t.position(), correctPlayerPos, k));
    t.set_rotation(Quat::lerp(t.rotation(), correctPlayerRot, k));
    if (Transform* look = lookTarget.get()) {
        look->set_position(Vec3::lerp(look->position(), lookTargetPos, k));
        look->set_rotation(lookTargetRot);
    }
    // The object takes the player's name because other code here reads it from there: the kill
    // feed names the victim by the object's name.
    if (!PlayerName.empty() && game_object().name() != PlayerName) game_object().set_name(PlayerName);

    bool team_mate = false;
    // Set on this client's copy of the other player. TotalDamage() returns early on that copy, so
    // hits this client lands on a team mate are never sent.
    if (rmm && rmm->template_game_mode() == "TDM") {
        if (PlayerDamage* pd = playerDamage.get()) pd->disableDamage = playerTeam == local_team();
        team_mate = playerTeam == local_team();
    }
    if (DrawPlayerName* label = drawPlayerName.get()) label->set_enabled(team_mate);

    // Runs only when the weapon's name changes, since it walks all the third-person weapons and
    // restarts the arm pose. The weapon whose object name matches is kept as currentActiveWeapon,
    // which is where SyncWeaponsRPC() delivers the firing effects.
    if (prevWeap != currentWeaponName) {
        if (Transform* weapons = thirdPersonWeapons.get())
            for (Transform* w : weapons->children()) {
                bool on = w->game_object().name() == currentWeaponName;
                w->game_object().set_active(on);
                if (on) currentActiveWeapon = &w->game_object();
            }
        if (Animation* a = ruce.get()) a->play(is_melee(currentWeaponName) ? "holdingmeele1h" : "idlemp5");
        prevWeap = currentWeaponName;
    }
}

// Writer and reader must agree on six values in this order: position, rotation, name, aim
// position, aim rotation, team. An object without a look target sends its own position and no
// rotation in those places, so the count stays the same.
void PlayerNetworkController::OnQuillonSerializeView(room::Stream& s, const room::MessageInfo&) {
    if (s.is_writing()) {
        Transform* look = lookTarget.get();
        s.send_next(transform().position());
        s.send_next(transform().rotation());
        s.send_next(plain_text(game_object().name(), kNameChars));
        s.send_next(look ? look->position() : transform().position());
        s.send_next(look ? look->rotation() : Quat::identity());
        s.send_next(local_team());
        return;
    }
    // Everything is read into locals first, so a message that breaks off or has a wrong type
    // leaves the previous targets whole. Rotations are normalised because the interpolation in
    // update() expects unit quaternions.
    Vec3 pos, look_pos;
    Quat rot, look_rot;
    std::string name, team;
    if (!(s.receive_next(pos) && s.receive_next(rot) && s.receive_next(name) && s.receive_next(look_pos) &&
          s.receive_next(look_rot) && s.receive_next(team))) {
        log::warning("player stream of " + game_object().name() + " is not pose, name, aim and team; ignored");
        return;
    }
    correctPlayerPos = pos;
    correctPlayerRot = rot.normalized();
    PlayerName = plain_text(std::move(name), kNameChars);
    lookTargetPos = look_pos;
    lookTargetRot = look_rot.normalized();
    playerTeam = plain_text(std::move(team), kTeamChars);
}

// The four sync methods share one remote call, which carries the name of the weapon's function and
// a single float. A pellet count is therefore cast to float, and the knife sends 0 because the
// handler needs a value. Others leaves out the sender.
void PlayerNetworkController::syncMachineGun(float errorAngle) {
    if (auto* v = room::RoomView::get(*this)) v->rpc("SyncWeaponsRPC", room::Target::Others, {std::string("syncMachineGun"), errorAngle});
}
void PlayerNetworkController::syncShotGun(int fractions) {
    if (auto* v = room::RoomView::get(*this))
        v->rpc("SyncWeaponsRPC", room::Target::Others, {std::string("syncShotGun"), static_cast<float>(fractions)});
}
void PlayerNetworkController::syncGrenadeLauncher(float initialSpeed) {
    if (auto* v = room::RoomView::get(*this))
        v->rpc("SyncWeaponsRPC", room::Target::Others, {std::string("syncGrenadeLauncher"), initialSpeed});
}
void PlayerNetworkController::syncKnife() {
    if (auto* v = room::RoomView::get(*this)) v->rpc("SyncWeaponsRPC", room::Target::Others, {std::string("syncKnife"), 0.0f});
}

// The name arrives from another client and is used to call a function on the weapon, so only names
// listed in kWeaponMessages get through. Values that are not finite are dropped, and without an
// active weapon nothing happens.
void PlayerNetworkController::SyncWeaponsRPC(std::string functionName, float Value) {
    if (std::find(kWeaponMessages.begin(), kWeaponMessages.end(), functionName) == kWeaponMessages.end()) {
        log::warning("weapon message \"" + plain_text(functionName) + "\" is not a weapon's; ignored");
        return;
    }
    if (!std::isfinite(Value)) return;
    if (GameObject* w = currentActiveWeapon.get())
        w->send_message(functionName, Value, SendOptions::DontRequireReceiver);
}

void PlayerNetworkController::AnimationSpeed::describe(RecordBuilder<AnimationSpeed>& b) {
    b.field("walkSpeed", &AnimationSpeed::walkSpeed)
        .field("runSpeed", &AnimationSpeed::runSpeed)
        .field("crouchSpeed", &AnimationSpeed::crouchSpeed)
        .field("proneSpeed", &AnimationSpeed::proneSpeed);
}

void PlayerNetworkController::describe(TypeBuilder<PlayerNetworkController>& t) {
    t.name("PlayerNetworkController")
        .field("playerName", &PlayerNetworkController::playerName)
        .field("lookTarget", &PlayerNetworkController::lookTarget)
        .field("cc", &PlayerNetworkController::cc)
        .field("currentActiveWeapon", &PlayerNetworkController::currentActiveWeapon)
        .field("thirdPersonWeapons", &PlayerNetworkController::thirdPersonWeapons)
        .field("shoulderR", &PlayerNetworkController::shoulderR)
        .field("shoulderL", &PlayerNetworkController::shoulderL)
        .field("nohy", &PlayerNetworkController::nohy)
        .field("ruce", &PlayerNetworkController::ruce)
        .field("animationSpeed", &PlayerNetworkController::animationSpeed)
        .field("mixedAnimations", &PlayerNetworkController::mixedAnimations)
        .field("currentWeaponName", &PlayerNetworkController::currentWeaponName)
        .field("prevWeap", &PlayerNetworkController::prevWeap)
        .field("drawPlayerName", &PlayerNetworkController::drawPlayerName)
        .field("playerDamage", &PlayerNetworkController::playerDamage)
        .field("remoteObjectsToDeactivate", &PlayerNetworkController::remoteObjectsToDeactivate)
        .field("remoteScriptsToDeactivate", &PlayerNetworkController::remoteScriptsToDeactivate)
        .field("localObjectsToDeactivate", &PlayerNetworkController::localObjectsToDeactivate)
        .field("localScriptsToDeactivate", &PlayerNetworkController::localScriptsToDeactivate)
        .field("strileni", &PlayerNetworkController::strileni)
        .method("ReDeactivatePlayerObjects", &PlayerNetworkController::ReDeactivatePlayerObjects)
        .method("syncMachineGun", &PlayerNetworkController::syncMachineGun)
        .method("syncShotGun", &PlayerNetworkController::syncShotGun)
        .method("syncGrenadeLauncher", &PlayerNetworkController::syncGrenadeLauncher)
        .method("syncKnife", &PlayerNetworkController::syncKnife);
    // The string must equal the one the sync methods send. The stream callback is registered
    // separately because it is called with a stream and not with arguments.
    room::handler(t, "SyncWeaponsRPC", &PlayerNetworkController::SyncWeaponsRPC);
    room::serializer(t, &PlayerNetworkController::OnQuillonSerializeView);
}

// ---------------------------------------------------------------------------------------------
// PlayerDamage

bool PlayerDamage::mine() const { return mine_of(*this); }

void PlayerDamage::awake() { currentHp = hp; }

// Also called by DoDamage() and DoSwapTeams(), since a message can arrive before the first frame
// has started this object; the flag makes later calls do nothing. Ownership is read once here and
// kept. The owner's hit boxes are destroyed, while those of remote copies become solid colliders
// that shots can strike.
void PlayerDamage::start() {
    if (started_) return;
    started_ = true;
    owner_copy_ = mine();
    if (owner_copy_) {
        if (Camera* cam = Camera::main()) camDefaultRotation = cam->transform().local_rotation();
        for (auto& h : hitBoxes)
            if (Collider* c = h.box.get()) eng::destroy(c);
        hitBoxes.clear();
    } else {
        for (auto& h : hitBoxes)
            if (Collider* c = h.box.get()) c->set_is_trigger(false);
    }
    GameObject* net = nullptr;
    rmm = find_template_match(&net);
    networkObject = net;
}

// An all-zero rotation is no valid orientation and marks that no shake has been asked for yet.
bool PlayerDamage::camera_shaking() const {
    bool zero = camRot.x == 0 && camRot.y == 0 && camRot.z == 0 && camRot.w == 0;
    return !zero && !(camRot == camDefaultRotation);
}

void PlayerDamage::update() {
    // Only the owner's copy moves the camera: a remote copy's shake would tilt this player's view.
    if (!owner_copy_) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    bool zero = camRot.x == 0 && camRot.y == 0 && camRot.z == 0 && camRot.w == 0;
    if (zero) return;
    Transform& t = cam->transform();
    // Moves by 15 times the frame time, at most the whole way: 0.02 s gives 0.3 of the rest. After
    // the first shake camRot holds the default rotation and not zero, so the camera goes on being
    // drawn back to that default each frame.
    t.set_local_rotation(Quat::slerp(t.local_rotation(), camRot, std::min(1.0f, 15 * Time::delta_time())));
}

// Only sets the target; update() does the turning. The upper bound of the range is left out, so
// each angle is a whole number from -10 to 9 degrees, and after a tenth of a second the target
// returns to the rest pose.
Routine PlayerDamage::CameraShake() {
    ++shakes;
    camRot = Quat::euler(static_cast<float>(Random::range(-10, 10)), static_cast<float>(Random::range(-10, 10)), 0);
    co_await seconds(0.1);
    camRot = camDefaultRotation;
}

Routine PlayerDamage::destroy_later(float delay) {
    co_await seconds(delay);
    if (!room::destroy(game_object())) {
        static bool warned = false;
        if (!warned) log::warning("a fallen player's copy that is not this client's stays until its owner removes it");
        warned = true;
    }
}

void PlayerDamage::show_hp() {
    if (widget::Label* l = zivoty.get()) l->set_text(number_text(currentHp));
}

GameObject* PlayerDamage::spawn_ragdoll() {
    if (!ragdoll) {
        log::warning(game_object().name() + " has no ragdoll to leave");
        return nullptr;
    }
    return eng::instantiate(*ragdoll, transform().position(), transform().rotation());
}

// Runs on every client's copy of the hit player, so each one keeps its own health count. The
// bookkeeping is split by role: the owner's client counts the death, and the attacker's client
// counts the kill and the team score. Each counter is thus changed by one client only.
void PlayerDamage::DoDamage(float damage, room::PlayerRef player, const room::MessageInfo& info) {
    start();
    if (!std::isfinite(damage) || damage < 0) {
        log::warning("damage " + number_text(damage) + " to " + game_object().name() + " ignored");
        return;
    }
    // The attacker is whoever sent it, whatever the message names.
    room::PlayerRef attacker = info.sender;
    if (!(player == attacker))
        log::info("damage to " + game_object().name() + " names #" + std::to_string(player.actor) + " but came from #" +
                  std::to_string(attacker.actor));
    // The cap keeps the cast to int within range. The division is between whole numbers and drops
    // the rest: 57 takes 5 points of health, and anything below 10 takes none.
    int whole = static_cast<int>(std::min(damage, 1e7f));
    float d = static_cast<float>(whole / 10);
    log::info("DMG2" + number_text(d));
    // Damage that arrives between the death and the removal of the object is ignored, so one death
    // is never counted twice.
    if (weKilled) return;
    if (owner_copy_ && currentHp > 0) {
        // A shake still running would reset camRot in the middle of the new one, so it is stopped
        // first.
        stop_all_routines();
        start_routine(CameraShake(), "CameraShake");
    }
    currentHp -= d;
    show_hp();
    // Death needs health below zero. From 100, two hits of 500 take 50 each and leave exactly 0,
    // which still lives; the next hit of 10 or more kills.
    if (!(currentHp < 0)) return;
    // Hides the fallen body, whose place the ragdoll takes. The loop walks a copy of the child
    // list, so a change to the list while objects switch off cannot upset it.
    for (Transform* c : std::vector<Transform*>(transform().children())) c->game_object().set_active(false);
    GameObject* body = spawn_ragdoll();
    bool by_me = attacker == room::local_player();
    // The ragdoll runs the respawn, because this object is removed 0.2 s from now. An owner who is
    // also the attacker died by his own doing, for example from a fall, and is announced as
    // fallen.
    if (owner_copy_) {
        if (body) body->send_message("RespawnAfter");
        room_counts::add_to_local(std::string(kDeaths), 1);
        start_routine(destroy_later(0.2f), "destroy_later");
        if (by_me)
            if (GameObject* net = networkObject.get())
                net->send_message("PlayerFellDown", room::nickname(), SendOptions::DontRequireReceiver);
    } else {
        // On other clients the ragdoll is only scenery and must give up its camera. Of these
        // clients, only the attacker's reports the kill, so the feed gets one line.
        if (body) body->send_message("clearCamera");
        if (by_me) {
            if (GameObject* net = networkObject.get())
                net->send_message("AddKillNotification", game_object().name(), SendOptions::DontRequireReceiver);
            room_counts::add_to_local(std::string(kKills), 1);
            std::string team = local_team();
            // Without a match controller or a team the kill still counts for the player, but no
            // team scores. The team's name decides which room counter grows.
            if (rmm && !team.empty()) {
                if (team == rmm->template_team_name(1)) room_counts::add_to_room(std::string(kTeam1Score), 1);
                else if (team == rmm->template_team_name(2)) room_counts::add_to_room(std::string(kTeam2Score), 1);
            }
        }
    }
    currentHp = 0;
    weKilled = true;
}

// Applies damage on this client alone: nothing is sent, the amount is not divided by ten, and
// neither ragdoll nor counters are involved. The shake is stopped by name, which leaves other
// routines of this object running.
void PlayerDamage::local_damage(float damage) {
    if (weKilled) return;
    if (owner_copy_ && currentHp > 0) {
        stop_routine("CameraShake");
        start_routine(CameraShake(), "CameraShake");
    }
    currentHp -= damage;
    show_hp();
    if (currentHp < 0) {
        start_routine(destroy_later(0.2f), "destroy_later");
        log::info("DEAD");
        currentHp = 0;
        weKilled = true;
    }
}

void PlayerDamage::on_trigger_enter(Collider& other) {
    const GameObject& g = other.game_object();
    if (g.compare_tag("raketa")) local_damage(80);
    else if (g.compare_tag("bullet")) local_damage(2);
    else if (g.compare_tag("DeadTrigger")) local_damage(1000);
}

// Every client has a copy of the falling player, so only the owner's may report the fall;
// otherwise the damage would be sent once per client. Naming the local player makes it count as
// self-inflicted.
void PlayerDamage::ApplyFallDamage(float damage) {
    if (!mine()) return;
    if (auto* v = room::RoomView::get(*this)) v->rpc("DoDamage", room::Target::All, {damage, room::local_player()});
}

// Called on the target's copy by the client that hit it, hence no ownership test. The message goes
// to all clients, the sender included, so health drops here through DoDamage() as well.
void PlayerDamage::TotalDamage(float damage) {
    if (disableDamage) return;
    if (auto* v = room::RoomView::get(*this)) v->rpc("DoDamage", room::Target::All, {damage, room::local_player()});
}

void PlayerDamage::SwapTeams() {
    if (auto* v = room::RoomView::get(*this)) v->rpc("DoSwapTeams", room::Target::All);
}

// Replaces the player without counting a death. The owner's ragdoll reads the team only after its
// delay, so a team changed in the meantime is the one he spawns with.
void PlayerDamage::DoSwapTeams() {
    start();
    GameObject* body = spawn_ragdoll();
    if (!owner_copy_) {
        if (body) body->send_message("clearCamera");
        return;
    }
    if (body) body->send_message("RespawnAfter");
    room::destroy(game_object());
}

void PlayerDamage::HitBoxes::describe(RecordBuilder<HitBoxes>& b) {
    b.field("box", &HitBoxes::box).field("damage", &HitBoxes::damage);
}

void PlayerDamage::describe(TypeBuilder<PlayerDamage>& t) {
    t.name("PlayerDamage")
        .field("guiSKin", &PlayerDamage::guiSKin)
        .field("hp", &PlayerDamage::hp)
        .field("ragdoll", &PlayerDamage::ragdoll)
        .field("zivoty", &PlayerDamage::zivoty)
        .field("hitBoxes", &PlayerDamage::hitBoxes)
        .field("disableDamage", &PlayerDamage::disableDamage)
        .method("ApplyFallDamage", &PlayerDamage::ApplyFallDamage)
        .method("TotalDamage", &PlayerDamage::TotalDamage)
        .method("SwapTeams", &PlayerDamage::SwapTeams)
        .routine("CameraShake", &PlayerDamage::CameraShake);
    // These names are the ones the room calls above are sent under.
    room::handler(t, "DoDamage", &PlayerDamage::DoDamage);
    room::handler(t, "DoSwapTeams", &PlayerDamage::DoSwapTeams);
}

// ---------------------------------------------------------------------------------------------
// DrawPlayerName

std::string DrawPlayerName::owner_nick() const {
    room::RoomView* v = room::RoomView::get(*this);
    return v ? plain_text(room::nick_of(v->owner()), kNameChars) : std::string();
}

void DrawPlayerName::start() {
    pd = game_object().get_component<PlayerDamage>();
    if (!positionDisplay) positionDisplay = &transform();
    // Gives the object its owner's nickname at once, without waiting for the first stream message
    // to bring it. An empty nickname leaves the name as it is.
    if (std::string nick = owner_nick(); !nick.empty()) game_object().set_name(nick);
    const gui::Skin& s = guiSKin ? *guiSKin : *gui::Skin::default_skin();
    hp_font_size = s.label.font_size > 0 ? s.label.font_size : 14;
}

void DrawPlayerName::update() { playerName = game_object().name(); }

void DrawPlayerName::on_gui() {
    if (mine_of(*this)) return;
    if (guiSKin) gui::set_skin(guiSKin);
    gui::set_depth(2);
    gui::set_color(Color(0.1f, 0.9f, 0.5f, 1));
    Camera* cam = Camera::main();
    Transform* at = positionDisplay.get();
    if (!cam || !at) return;
    Vec3 p = cam->world_to_screen_point(at->position());
    // A point behind the camera also projects to screen coordinates; its depth is not positive, so
    // it is skipped, and a NaN depth fails the test too.
    if (!(p.z > 0)) return;
    // A copy of the skin's style, so the size, colour and alignment set here do not spill over to
    // other labels.
    gui::Style style = gui::skin().label;
    style.font_size = 25;
    style.text_color = Color::white();
    style.alignment = gui::Align::MiddleCenter;
    // Screen points count up from the bottom and the GUI counts down from the top, hence the
    // subtraction. The label also rises with distance, up to 50 pixels: on a 720-pixel screen, a
    // point at height 400 and depth 10 gives 720 - 400 - 5 - 30 = 285.
    float y = static_cast<float>(screen::height()) - p.y - 5 - std::min(3 * p.z, 50.0f);
    gui::label(Rect(p.x - 100, y, 200, 30), owner_nick(), &style);
}

void DrawPlayerName::describe(TypeBuilder<DrawPlayerName>& t) {
    t.name("DrawPlayerName")
        .field("guiSKin", &DrawPlayerName::guiSKin)
        .field("positionDisplay", &DrawPlayerName::positionDisplay)
        .field("hpLine", &DrawPlayerName::hpLine);
}

// ---------------------------------------------------------------------------------------------
// WhoKilledWho

void WhoKilledWho::start() {
    rmm = template_match_on(game_object());
    if (room::in_room()) announce(room::nickname(), "", "connected", "");
}

// Sends one line to every client's feed, this one included. Without a network view the line is
// added directly, so the local player still sees it.
void WhoKilledWho::announce(const std::string& killer, const std::string& killed, const std::string& middle,
                            const std::string& team) {
    room::RoomView* v = room::RoomView::get(*this);
    if (!v) {
        static bool warned = false;
        if (!warned) log::warning("the kill feed's object has no network view; its lines stay here");
        warned = true;
        networkAddMessage(killer, killed, middle, team);
        return;
    }
    v->rpc("networkAddMessage", room::Target::All,
           {plain_text(killer, kNameChars), plain_text(killed, kNameChars), plain_text(middle, kFeedChars),
            plain_text(team, kTeamChars)});
}

void WhoKilledWho::update() {
    float dt = Time::delta_time();
    for (size_t i = 0; i < whoKillWho.size(); ++i) {
        float left = whoKillWho[i].timer - dt;
        if (left > 0) whoKillWho[i].timer = left;
        else whoKillWho.erase(whoKillWho.begin() + static_cast<long>(i));
    }
    // Names are noted each frame while the players are present, for OnQuillonPlayerDisconnected()
    // to use once one has gone.
    for (room::PlayerRef p : room::players()) nicks_[p.actor] = room::nick_of(p);
}

void WhoKilledWho::on_gui() {
    if (guiSkin) gui::set_skin(guiSkin);
    float w = static_cast<float>(screen::width());
    // The feed takes the right 1/3.5 of the screen: at a width of 1280 it starts near 914 and is
    // about 366 wide.
    gui::layout::begin_area(Rect(w - w / 3.5f, 85, w / 3.5f, 400));
    const gui::Style* box = gui::skin().find_style("box");
    for (auto& e : whoKillWho) {
        gui::set_color(Color(1, 1, 1, 0.65f));
        gui::layout::begin_horizontal(box);
        gui::layout::flexible_space();
        gui::set_color(e.killerColor);
        gui::layout::label(e.killer);
        gui::layout::space(5);
        gui::set_color(Color(1, 1, 1, 0.65f));
        gui::layout::label(e.middleText);
        gui::layout::space(5);
        gui::set_color(e.killedColor);
        gui::layout::label(e.killed);
        gui::layout::space(10);
        gui::layout::end_horizontal();
    }
    gui::layout::end_area();
}

void WhoKilledWho::PlayerJoinedTeam(std::string teamName) {
    announce(room::nickname(), "", "joined " + plain_text(teamName, kTeamChars), "");
}
void WhoKilledWho::PlayerFellDown(std::string playerName) { announce(playerName, "", "fell down", ""); }
// The only announcement that passes a team, and it is the killer's. The receivers derive both name
// colours from it, so the victim's team need not be sent.
void WhoKilledWho::AddKillNotification(std::string killed) { announce(room::nickname(), killed, "killed", local_team()); }
void WhoKilledWho::PlayerLeftRoom(std::string playerName) { announce(playerName, "", "left", ""); }

void WhoKilledWho::networkAddMessage(std::string killer, std::string killed, std::string middleText,
                                     std::string teamName) {
    killer = plain_text(std::move(killer), kNameChars);
    killed = plain_text(std::move(killed), kNameChars);
    middleText = plain_text(std::move(middleText), kFeedChars);
    teamName = plain_text(std::move(teamName), kTeamChars);
    Color c1 = rmm ? rmm->template_team_color(1) : Color::white();
    Color c2 = rmm ? rmm->template_team_color(2) : Color::white();
    // Outside team deathmatch both names take team 1's colour. In it, a line without a team, such
    // as "joined", is white; otherwise the killer gets his own team's colour and the victim the
    // other one's. Any name that is not team 1's counts as team 2.
    Color a = c1, b = c1;
    if (rmm && rmm->template_game_mode() == "TDM") {
        if (teamName.empty()) {
            a = b = Color::white();
        } else if (teamName == rmm->template_team_name(1)) {
            a = c1;
            b = c2;
        } else {
            a = c2;
            b = c1;
        }
    }
    // A line starts with 30 seconds to live, which update() counts down. At most five are kept, so
    // a sixth pushes out the oldest at the front.
    whoKillWho.push_back({killer, killed, middleText, a, b, 30});
    while (whoKillWho.size() > 5) whoKillWho.erase(whoKillWho.begin());
}

void WhoKilledWho::OnLeftRoom() {
    whoKillWho.clear();
    set_enabled(false);
}
void WhoKilledWho::OnJoinedRoom() { set_enabled(true); }
void WhoKilledWho::OnCreatedRoom() { set_enabled(true); }

void WhoKilledWho::OnQuillonPlayerDisconnected(room::PlayerRef other) {
    // Every remaining client gets this callback, and the announcement goes to all of them. If each
    // one sent it, four players would see the line four times, so the master speaks for the room.
    if (!room::is_master_client()) return;
    // The room has forgotten the leaver by now; the feed remembers the names it has seen.
    auto it = nicks_.find(other.actor);
    std::string nick = it != nicks_.end() ? it->second : room::nick_of(other);
    game_object().send_message("PlayerLeftRoom", nick, SendOptions::DontRequireReceiver);
}

void WhoKilledWho::describe(TypeBuilder<WhoKilledWho>& t) {
    t.name("WhoKilledWho")
        .field("guiSkin", &WhoKilledWho::guiSkin)
        .method("PlayerJoinedTeam", &WhoKilledWho::PlayerJoinedTeam)
        .method("PlayerFellDown", &WhoKilledWho::PlayerFellDown)
        .method("AddKillNotification", &WhoKilledWho::AddKillNotification)
        .method("PlayerLeftRoom", &WhoKilledWho::PlayerLeftRoom)
        .method("OnLeftRoom", &WhoKilledWho::OnLeftRoom)
        .method("OnJoinedRoom", &WhoKilledWho::OnJoinedRoom)
        .method("OnCreatedRoom", &WhoKilledWho::OnCreatedRoom);
    room::handler(t, "networkAddMessage", &WhoKilledWho::networkAddMessage);
    room::handler(t, "OnQuillonPlayerDisconnected", &WhoKilledWho::OnQuillonPlayerDisconnected);
}

// ---------------------------------------------------------------------------------------------
// ShooterRagdoll

void ShooterRagdoll::RespawnAfter() {
    respawning = true;
    start_routine(Respawn(), "Respawn");
}

// The team is read after the wait, so the latest choice counts. A match controller is called
// directly, and any other object gets the same request as a message. The ragdoll goes last because
// this routine runs on it and would end with it.
Routine ShooterRagdoll::Respawn() {
    co_await seconds(respawnDelay);
    std::string team = local_team();
    if (GameObject* net = find_with_tag("Network")) {
        if (RoomMultiplayerMenu* m = net->get_component<RoomMultiplayerMenu>()) m->SpawnPlayer(team);
        else net->send_message("SpawnPlayer", team, SendOptions::DontRequireReceiver);
    }
    eng::destroy(game_object());
}

// Removes the ragdoll's camera on clients that do not own the player, so it cannot compete with
// their own view. The body itself stays for `lifetime` seconds.
void ShooterRagdoll::clearCamera() {
    if (Camera* cam = game_object().get_component_in_children<Camera>(true)) eng::destroy(cam->game_object());
    eng::destroy(game_object(), lifetime);
}

void ShooterRagdoll::describe(TypeBuilder<ShooterRagdoll>& t) {
    t.name("ShooterRagdoll")
        .field("respawnDelay", &ShooterRagdoll::respawnDelay)
        .field("lifetime", &ShooterRagdoll::lifetime)
        .method("RespawnAfter", &ShooterRagdoll::RespawnAfter)
        .method("clearCamera", &ShooterRagdoll::clearCamera);
}

void register_shooter_types() {
    register_type<PlayerNetworkController>();
    register_type<PlayerDamage>();
    register_type<DrawPlayerName>();
    register_type<WhoKilledWho>();
    register_type<ShooterRagdoll>();
    // Registered like the placed components, although template_match_on() adds it only at run
    // time.
    register_type<MatchReader>();
}

}  // namespace multiplayer
