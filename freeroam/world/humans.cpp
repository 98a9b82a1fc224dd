/*
 * Knocks people down and stands them up again, freezes characters far from the player, and gives
 * AI characters two extra triggers and two set-up components. Delayed and repeated calls are made
 * by method name, so the strings passed to invoke must stay equal to those registered in describe.
 * A fall and its stand-up share the flag down_, which ties one delayed call and one counted loss
 * to each fall. The distance check runs on the character's own object, not on the children it
 * switches off, so it keeps running while they are frozen. The jam trigger starts with one delayed
 * check and is then driven by evaluate.
 */
#include "freeroam/world/humans.h"

#include "freeroam/world/links.h"
#include "platform/describe.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/animation.h"

using namespace eng;

// ---------------------------------------------------------------------------------------------
// vypniPostavu

void vypniPostavu::describe(TypeBuilder<vypniPostavu>& t) {
    t.name("vypniPostavu")
        .field("InstantiatedCharacter", &vypniPostavu::InstantiatedCharacter)
        .field("child", &vypniPostavu::child)
        .field("fsm", &vypniPostavu::fsm)
        .method("vypni", &vypniPostavu::vypni)
        .method("zapni", &vypniPostavu::zapni);
}

void vypniPostavu::start() {
    if (!fsm) fsm = get_component<AiStateMachine>();
}

// Looks the machine up on first use and keeps it; while none is found, each call looks again and
// returns null.
AiStateMachine* vypniPostavu::machine() {
    if (!fsm) fsm = get_component<AiStateMachine>();  // a blow may land before start
    return fsm.get();
}

// Switches the parts under the holder, never the holder itself. With InstantiatedCharacter set,
// child -> instance -> parts is walked one step further, through the first child only; without it
// the parts are child's direct children.
void vypniPostavu::show_parts(bool on) {
    GameObject* holder = child.get();
    if (holder && InstantiatedCharacter)
        holder = holder->transform().child_count() > 0 ? &holder->transform().child(0)->game_object() : nullptr;
    // Empty when child is unset or gone, or when the model instance has not been put under it.
    if (!holder) return;
    for (Transform* part : holder->transform().children()) part->game_object().set_active(on);
}

// Everything above the down_ test runs again on each blow and gives the same result; only the part
// inside it must happen once per fall.
void vypniPostavu::vypni() {
    if (auto* capsule = get_component<CapsuleCollider>()) capsule->set_enabled(false);
    if (Transform* parent = transform().parent()) transform().set_position(parent->position());
    // With the capsule off, a dynamic body could sink through the ground, so physics lets go of it
    // until zapni.
    if (auto* body = get_component<Rigidbody>()) body->set_is_kinematic(true);
    show_parts(false);
    if (AiStateMachine* m = machine()) m->health = 0;
    // One stand-up per knock-down: a blow while down neither restarts the first stand-up nor adds a
    // second one that would cut a later knock-down short.
    if (!down_) {
        // Blows at 0 s and 4 s give one stand-up at 10 s, not a second one at 14 s.
        invoke("zapni", kDownSeconds);
        ++freeroam::world::losses().humans;
        log::info("human knocked down: " + game_object().name());
    }
    down_ = true;
}

// Undoes vypni piece by piece, except for the position, which stays where the fall put it. Health
// becomes 2 whatever it was before the blow. Clearing down_ lets the next blow schedule a stand-up
// and count as a new loss.
void vypniPostavu::zapni() {
    if (auto* body = get_component<Rigidbody>()) body->set_is_kinematic(false);
    if (auto* capsule = get_component<CapsuleCollider>()) capsule->set_enabled(true);
    if (AiStateMachine* m = machine()) m->health = 2;
    show_parts(true);
    down_ = false;
}

// ---------------------------------------------------------------------------------------------
// zapniEnemy

void zapniEnemy::describe(TypeBuilder<zapniEnemy>& t) {
    t.name("zapniEnemy")
        .field("hrac", &zapniEnemy::hrac)
        .field("zaply", &zapniEnemy::zaply)
        .method("test", &zapniEnemy::test)
        .method("zapni", &zapniEnemy::zapni)
        .method("vypni", &zapniEnemy::vypni)
        .method("vypni2", &zapniEnemy::vypni2);
}

void zapniEnemy::start() {
    hrac = find_with_tag("PlayerNinja");
    // Starts frozen, so zaply and the objects agree before the first check, which then thaws a
    // character already in range.
    vypni();
    invoke_repeating("test", 0, kPeriod);
}

void zapniEnemy::test() {
    if (!hrac) return;  // no player yet: the check fails quietly and runs again later
    float d = Vec3::distance(transform().position(), hrac->transform().position());
    // Acts only on a change of side: 14.9 thaws a frozen character, 15.1 freezes a live one, and
    // exactly 15 leaves either as it is.
    if (d < kRange && !zaply) zapni();
    else if (d > kRange && zaply) vypni();
}

// The one place that changes zaply, so the flag cannot drift from the objects. Only direct
// children with these two exact names are switched.
void zapniEnemy::set_live(bool on) {
    zaply = on;
    if (auto* clips = get_component<Animation>()) clips->set_enabled(on);
    for (Transform* c : transform().children()) {
        const std::string& n = c->game_object().name();
        if (n == "AnimationStates" || n == "States") c->game_object().set_active(on);
    }
}

void zapniEnemy::zapni() { set_live(true); }
void zapniEnemy::vypni() { set_live(false); }

void zapniEnemy::vypni2() {
    // Without this the next check would thaw the character again if the player were near.
    cancel_invoke("test");
    vypni();
}

// ---------------------------------------------------------------------------------------------
// IsOnJammedTrigger

void IsOnJammedTrigger::describe(TypeBuilder<IsOnJammedTrigger>& t) {
    t.name("IsOnJammedTrigger")
        .inherit<AiTrigger>()
        .field("agent", &IsOnJammedTrigger::agent)
        .field("hasNavMeshAgent", &IsOnJammedTrigger::hasNavMeshAgent)
        .field("jammed", &IsOnJammedTrigger::jammed)
        .field("start", &IsOnJammedTrigger::start_)
        .field("IsPatrol", &IsOnJammedTrigger::IsPatrol)
        .method("CheckJamming", &IsOnJammedTrigger::CheckJamming)
        .method("CheckJammingOff", &IsOnJammedTrigger::CheckJammingOff);
}

// An agent set in the asset wins over the one on the character. Until the first check a second
// later, start_ stays true and evaluate does no checking of its own.
void IsOnJammedTrigger::initialise(AiStateMachine& m) {
    if (!agent) agent = m.get_component<NavMeshAgent>();
    hasNavMeshAgent = static_cast<bool>(agent);
    invoke("CheckJamming", 1);
}

bool IsOnJammedTrigger::evaluate(AiStateMachine&) {
    if (!start_) CheckJamming();
    // jammed is not cleared here, so once set the trigger fires on every later evaluation.
    return hasNavMeshAgent && jammed;
}

void IsOnJammedTrigger::CheckJamming() {
    NavMeshAgent* a = agent.get();
    if (!a) return;
    // From here on evaluate repeats the check itself. Without an agent this is never reached.
    start_ = false;
    // Shared outcome of both cases below: a patroller is asked for its next point and leaves
    // jammed alone, anyone else becomes jammed.
    auto next_point_or_jam = [this](const char* patrol_line, const char* jam_line) {
        if (IsPatrol) {
            // A frozen character's patrol state is switched off with its "States": nobody answers then.
            game_object().send_message("GetNextPatrolPoint", {}, SendOptions::DontRequireReceiver);
            log::info(patrol_line);
        } else {
            jammed = true;
            log::info(jam_line);
        }
    };
    // A partial path ends short of its target, so waiting would not bring the character there.
    if (a->path_status() == NavPathStatus::Partial) next_point_or_jam("bod vedle patrol", "bod vedle");
    // While a path is being worked out, the remaining distance says nothing reliable yet.
    if (a->path_pending()) return;
    if (a->is_on_nav_mesh() != enabled()) return;
    // With a stopping distance of 1, an agent 3 units away is left alone whatever its speed; at
    // 0.5 the test below decides.
    if (a->remaining_distance() > a->stopping_distance) return;
    if (!a->has_path() || a->velocity().sqr_magnitude() == 0) next_point_or_jam("zaseknuti patrol", "zaseknuti");
}

// Holds the checks back for five seconds: start_ stops evaluate from checking until the delayed
// CheckJamming clears it. A jammed flag already set is kept.
void IsOnJammedTrigger::CheckJammingOff() {
    start_ = true;
    invoke("CheckJamming", 5);
}

// ---------------------------------------------------------------------------------------------
// InSameLayerTrigger

void InSameLayerTrigger::describe(TypeBuilder<InSameLayerTrigger>& t) {
    t.name("InSameLayerTrigger").inherit<AiTrigger>();
}

// One match is enough. No finder, or a finder with no targets, means the trigger does not fire.
bool InSameLayerTrigger::evaluate(AiStateMachine& m) {
    AiTargetFinder* f = finder();
    if (!f) return false;
    for (Transform* found : f->found())
        if (found->game_object().layer() == m.game_object().layer()) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Set-up helpers

void SetPatrolPoints::describe(TypeBuilder<SetPatrolPoints>& t) {
    t.name("SetPatrolPoints").field("patrolPoints", &SetPatrolPoints::patrolPoints);
}

void SetPatrolPoints::awake() {
    if (auto* m = get_component<AiStateMachine>()) m->set_patrol_route(patrolPoints.get());
    else log::warning("SetPatrolPoints: " + describe_self() + " has no AI character");
}

void CachePlayerTagsOnAwake::describe(TypeBuilder<CachePlayerTagsOnAwake>& t) {
    t.name("CachePlayerTagsOnAwake");
}

void CachePlayerTagsOnAwake::awake() {
    // Characters without a finder are passed over; the rest are asked for all three moments, so
    // their setting need not be known here.
    for (AiStateMachine* m : find_objects_of_type<AiStateMachine>())
        if (AiTargetFinder* f = m->finder())
            for (CacheMoment moment : {CacheMoment::OnAwake, CacheMoment::OnStateChange, CacheMoment::EveryFrame})
                f->cache_now(moment);
}
