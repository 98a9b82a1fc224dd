/*
 * Runs a building from its first hit to its collapse as a small state machine. Contact with this
 * client's creature lowers zivotnost and requests a state, directly in single player or by
 * buffered remote calls online; update then carries the state out frame by frame, shaking the
 * building or sinking it until Kill ends it. start has to come first, because it records the rest
 * position and height that later movement is measured from. The first shake also messages nearby
 * props, which FallOnPlayerCollision lets drop.
 */
#include "freeroam/world/buildings.h"

#include <algorithm>
#include <cmath>

#include "freeroam/world/explosion_copies.h"
#include "freeroam/world/life.h"
#include "freeroam/world/links.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "shell/stored_keys.h"

using namespace eng;

namespace eng {
// C++ wants this specialisation declared before anything instantiates the general template, so it
// stands ahead of describe. A new State value needs its own row here.
template <>
struct EnumNames<Destrukce_domu::State> {
    static inline const std::vector<std::pair<std::string, Destrukce_domu::State>> names{
        {"INACTIVE", Destrukce_domu::State::INACTIVE}, {"ACTIVE", Destrukce_domu::State::ACTIVE},
        {"HIT_SHAKE", Destrukce_domu::State::HIT_SHAKE}, {"SHAKE", Destrukce_domu::State::SHAKE},
        {"HIT_DESTROY", Destrukce_domu::State::HIT_DESTROY}, {"DESTROY", Destrukce_domu::State::DESTROY}};
};
}  // namespace eng

// ---------------------------------------------------------------------------------------------
// Loader

GameObject* Loader::Load(const std::string& path) {
    std::string full = "Prefabs/" + path;
    if (!Resources::exists(full)) {
        log::warning("no template at " + full);
        return nullptr;
    }
    auto t = Resources::load<Template>(full);
    if (!t) return nullptr;
    GameObject* g = instantiate(*t);
    if (!g) return nullptr;
    size_t slash = path.find('/');
    // "Effects/Fire/Big" would give "Fire"; a path without a slash is used whole.
    std::string second = slash == std::string::npos ? path : path.substr(slash + 1);
    if (size_t next = second.find('/'); next != std::string::npos) second = second.substr(0, next);
    g->set_name(second);
    return g;
}

// ---------------------------------------------------------------------------------------------
// Destrukce_domu

float Destrukce_domu::LevelCoefficient(int level) {
    if (level <= 1) return 1;
    // Levels that fall in no band, such as 5, 10, 20 or 40, keep this 1.
    float c = 1;
    float l = static_cast<float>(level);
    if (level >= 3 && level <= 4) c = l / 2.5f;
    else if (level >= 6 && level <= 9) c = l / 3.0f;
    else if (level >= 11 && level <= 14) c = l * 0.25f;
    else if (level >= 16 && level <= 19) c = l / 4.5f;
    else if (level >= 21 && level <= 29) c = l / 4.4f;
    else if (level >= 31 && level <= 39) c = l / 5.0f;
    else if (level >= 41 && level <= 50) c = l / 6.0f;
    else if (level > 50) c = static_cast<float>(level / 6);
    // A result under 2 counts as no bonus: level 4 gives 1.6 and drops to 1, while level 6 gives
    // exactly 2 and keeps it. Above 50 the division is in whole numbers, so level 59 gives 9.
    if (c < 2) c = 1;
    return c;
}

void Destrukce_domu::start() {
    // Taken before any hit, so the payout follows the full hit points: a building of 100 pays 400
    // in Kill, however far below zero the last hit goes.
    Skore = zivotnost;
    audio = get_component<AudioSource>();
    if (auto* mf = get_component<MeshFilter>(); mf && mf->mesh) {
        sourcePosition = transform().position();
        bounds = mf->mesh->bounds;
        height = bounds.size().y;
    }
    isSoundEnabled = shell::keys::sound.get() == 1;
    // The session controller switches the building on when the creature enters its trigger.
    set_enabled(false);
    level = shell::keys::level.get();
    // Worked out once; on_trigger_stay uses this stored value and does not read the level again.
    Coof = LevelCoefficient(level);
}

void Destrukce_domu::on_trigger_stay(Collider& other) {
    if (!freeroam::world::own_creature(other.game_object())) return;
    int utok = freeroam::world::attack_state();
    if (utok == 0 || dead) return;
    // This runs repeatedly while contact lasts, so cas spaces the hits: more than 0.25 s apart in
    // attack state 2, more than 0.5 s in the other non-zero states.
    float gap = utok == 2 ? 0.25f : 0.5f;
    float now = static_cast<float>(Time::time());
    if (now - cas <= gap) return;
    freeroam::world::session_on_destroying(false);
    bool single = shell::keys::single_player();
    if (single) state = State::HIT_SHAKE;
    else freeroam::world::call_all_buffered(*this, "Shake");
    // At level 12 Coof is 3, so a draw of 20 takes 60 hit points.
    int damage = static_cast<int>(Coof * static_cast<float>(Random::range(10, 30)));
    zivotnost -= damage;
    if (zivotnost <= 0) {
        destroyer_ = true;  // this client's hits brought it down: the collapse pays here
        if (single) state = State::HIT_DESTROY;
        else freeroam::world::call_all_buffered(*this, "HitDestroy");
    }
    cas = now;
}

// Another client's hits reach a building this client's creature never touched: it runs from here on.
void Destrukce_domu::Shake() {
    set_enabled(true);
    state = State::HIT_SHAKE;
}
// Only requests the collapse; the effects are created and dead is set when update next runs, which
// is why the component must be enabled here too.
void Destrukce_domu::HitDestroy() {
    set_enabled(true);
    state = State::HIT_DESTROY;
}

// Emission stops at once but the object goes 1.2 s later, giving dust already in the air time to
// thin out.
void Destrukce_domu::retire_emitter() {
    if (!destructionEmitter) return;
    for (ParticleSystem* p : destructionEmitter->get_components_in_children<ParticleSystem>(true))
        p->set_emission_enabled(false);
    destroy(destructionEmitter.get(), 1.2f);
}

void Destrukce_domu::KillMP() {
    retire_emitter();
    destroy(&game_object());
}

void Destrukce_domu::Kill() {
    // step_destroy calls Kill on each frame the building spends at the bottom, and it may stay
    // there for some frames until its removal takes effect. Without this check each of them would
    // count and pay again.
    if (paid_) return;
    paid_ = true;
    ++freeroam::world::losses().buildings;
    log::info("building collapsed: " + game_object().name());
    retire_emitter();
    // Online only the client whose own hits brought the building down is paid; the others follow its
    // collapse unpaid.
    if (shell::keys::single_player() || destroyer_) freeroam::world::add_pending_score(Skore * 4);
    // The explosion source stays where it went off: a spent effect, left in the world as it is.
    if (shell::keys::single_player()) destroy(&game_object());
    else freeroam::world::call_all_buffered(*this, "KillMP");
}

// Props answer through FallOnPlayerCollision::OnBuildingDestroy. Cars struck by a tail are tagged
// "wood" as well, so the message must not require a receiver.
void Destrukce_domu::notify_attached_objects() {
    auto* box = get_component<BoxCollider>();
    if (!box) return;
    Ref<GameObject> self(&game_object());
    for (Collider* c : physics::overlap_box(transform().position(), box->size(), Quat::identity()))
        if (c && c->game_object().compare_tag("wood"))
            c->game_object().send_message("OnBuildingDestroy", Value(self), SendOptions::DontRequireReceiver);
}

// The two HIT_ states last a single update: they do the one-time setup and pass on to SHAKE or
// DESTROY. A further hit during SHAKE returns to HIT_SHAKE and starts the shaking afresh with a
// new intensity.
void Destrukce_domu::update() {
    switch (state) {
    case State::INACTIVE:
        break;
    case State::ACTIVE:
        // One update spent here removes the last shake offset, so the building rests exactly where
        // it stood.
        shakeIntensity = 0;
        transform().set_position(sourcePosition);
        state = State::INACTIVE;
        break;
    case State::HIT_SHAKE:
        shakeIntensity = Random::range(0.15f, 0.2f);
        if (isSoundEnabled) freeroam::world::play_random_clip(audio.get(), zvuky);
        state = State::SHAKE;
        break;
    case State::SHAKE: {
        // Every new hit leads back into SHAKE; the flag keeps the message to one per building.
        if (!didNotifiedAttachedObjects) {
            didNotifiedAttachedObjects = true;
            notify_attached_objects();
        }
        // The offset is added to the rest position, not the current one, so shakes never add up to
        // a drift. With y cleared the building stays on its level.
        shakeVector = Random::on_unit_sphere() * shakeIntensity;
        shakeVector.y = 0;
        transform().set_position(sourcePosition + shakeVector);
        // Falls by about 0.56 a second: a shake that starts at 0.18 is over after roughly 0.32 s.
        shakeIntensity = std::max(0.0f, shakeIntensity - Time::delta_time() / 1.8f);
        if (shakeIntensity <= 0) state = State::ACTIVE;
        break;
    }
    case State::HIT_DESTROY: {
        // From here on_trigger_stay ignores this building, so no later local hit can pull it out
        // of the collapse.
        dead = true;
        shakeIntensity = Random::range(0.25f, 0.35f);
        vybuch = Loader::Load("Effects/ExplosionDefault_Prefab");
        destructionEmitter = Loader::Load("Effects/BuildingDestructionEmitter_Prefab");
        if (destructionEmitter) {
            Transform& e = destructionEmitter->transform();
            e.set_position(transform().position());
            e.set_rotation(transform().rotation());
            Vec3 s = bounds.size();
            // Stretches the emitter over the footprint with a small margin: a 10 by 8 mesh gives a
            // scale of 10.05, 1, 8.05.
            e.set_local_scale(Vec3(s.x + 0.05f, 1, s.z + 0.05f));
        }
        state = State::DESTROY;
        break;
    }
    case State::DESTROY:
        step_destroy();
        break;
    }
}

void Destrukce_domu::step_destroy() {
    // Only the height carries over from frame to frame; x and z are rebuilt from the rest
    // position. With a height of 10, a building sunk by 5 has a fade of 0.5 and jolts 0.15
    // sideways, and at 2.5 units a second it takes about 4 s to go down.
    Vec3 pos = transform().position();
    // A building without height has nothing to sink: no fade, and it ends at once below.
    float fade = height > 0 ? std::max(0.0f, 1.0f - (sourcePosition.y - pos.y) / height) : 0.0f;
    Vec3 jolt = Random::on_unit_sphere();
    jolt.y = 0;
    jolt = jolt.normalized() * 0.3f;
    transform().set_position(Vec3(sourcePosition.x, pos.y, sourcePosition.z) + jolt * fade);
    uint64_t frame = Time::frame_count();
    if (frame % 25 == 0) freeroam::world::session_on_destroying(false);
    // Counted in frames, not seconds: at 60 frames a second this makes 12 copies a second, and as
    // each lives 0.5 s about 6 are alive at once.
    if (frame % 5 == 0) spawn_explosion_copy();
    if (transform().position().y > sourcePosition.y - height)
        transform().translate(Vec3(0, -2.5f * Time::delta_time(), 0), Transform::Space::World);
    else
        Kill();
}

void Destrukce_domu::spawn_explosion_copy() {
    if (!vybuch) return;
    // Picks a point on the outline of a rectangle 2.5 beyond the mesh on each side, so the blasts
    // appear around the walls and not inside them. One draw chooses the pair of sides, the next
    // which of the two, and the last the place along it.
    float ex = bounds.extents.x + 2.5f, ez = bounds.extents.z + 2.5f;
    float x, z;
    if (Random::value() <= 0.5f) {
        x = Random::value() > 0.5f ? ex : -ex;
        z = Random::range(-ez, ez);
    } else {
        x = Random::range(-ex, ex);
        z = Random::value() > 0.5f ? ez : -ez;
    }
    float y_now = transform().position().y;
    // The lower limit rises as the building sinks. Standing at y 0 with height 12 and sunk by 4,
    // it draws local heights from 4 up towards 12, which for an unscaled building lie above the
    // original ground.
    int lo = static_cast<int>(std::fabs(sourcePosition.y - std::fabs(y_now)));
    int hi = static_cast<int>(height);
    float y = static_cast<float>(Random::range(lo, hi));
    Vec3 world = transform().transform_point(Vec3(x, y, z));
    // Lives 0.5 s; then it is kept, switched off, for the next copy of an explosion like it.
    GameObject& copy = freeroam::world::ExplosionCopies::spawn(*vybuch, world, transform().rotation(), 0.5f);
    // Set after every spawn, because the copy may be a reused one that has just been given the
    // original's settings again.
    if (auto* a = copy.get_component<AudioSource>()) a->mute = !isSoundEnabled;
    bod2 = &copy;
}

// The method names must match the strings passed to call_all_buffered. bounds, paid_ and
// destroyer_ are not listed, so code that works through the described fields does not see them.
void Destrukce_domu::describe(TypeBuilder<Destrukce_domu>& t) {
    t.name("Destrukce_domu")
        .field("state", &Destrukce_domu::state)
        .field("vybuch", &Destrukce_domu::vybuch)
        .field("bod2", &Destrukce_domu::bod2)
        .field("shakeIntensity", &Destrukce_domu::shakeIntensity)
        .field("height", &Destrukce_domu::height)
        .field("shakeVector", &Destrukce_domu::shakeVector)
        .field("sourcePosition", &Destrukce_domu::sourcePosition)
        .field("destructionEmitter", &Destrukce_domu::destructionEmitter)
        .field("dead", &Destrukce_domu::dead)
        .field("zivotnost", &Destrukce_domu::zivotnost)
        .field("Skore", &Destrukce_domu::Skore)
        .field("zvuky", &Destrukce_domu::zvuky)
        .field("audio", &Destrukce_domu::audio)
        .field("cas", &Destrukce_domu::cas)
        .field("level", &Destrukce_domu::level)
        .field("Coof", &Destrukce_domu::Coof)
        .field("didNotifiedAttachedObjects", &Destrukce_domu::didNotifiedAttachedObjects)
        .field("isSoundEnabled", &Destrukce_domu::isSoundEnabled)
        .method("Shake", &Destrukce_domu::Shake)
        .method("HitDestroy", &Destrukce_domu::HitDestroy)
        .method("KillMP", &Destrukce_domu::KillMP)
        .method("Kill", &Destrukce_domu::Kill);
}

// ---------------------------------------------------------------------------------------------
// FallOnPlayerCollision

void FallOnPlayerCollision::start() {
    rigidbody = get_component<Rigidbody>();
    boxCollider = get_component<BoxCollider>();
}

void FallOnPlayerCollision::release() {
    // Player contact and a building's message can both arrive, in either order; the first one wins
    // and the rest do nothing.
    if (isDone) return;
    isDone = true;
    // Looked up again in case the release comes before start has filled the references.
    if (!rigidbody) rigidbody = get_component<Rigidbody>();
    if (!boxCollider) boxCollider = get_component<BoxCollider>();
    // A kinematic body ignores gravity and a trigger stops nothing, so both must change for the
    // prop to fall and land on something.
    if (rigidbody) rigidbody->set_is_kinematic(false);
    if (boxCollider) boxCollider->set_is_trigger(false);
}

void FallOnPlayerCollision::on_trigger_enter(Collider& other) {
    if (other.game_object().compare_tag("Player")) release();
}

void FallOnPlayerCollision::OnBuildingDestroy(Ref<GameObject>) { release(); }

// The method name has to stay equal to the message string sent by
// Destrukce_domu::notify_attached_objects.
void FallOnPlayerCollision::describe(TypeBuilder<FallOnPlayerCollision>& t) {
    t.name("FallOnPlayerCollision")
        .field("rigidbody", &FallOnPlayerCollision::rigidbody)
        .field("boxCollider", &FallOnPlayerCollision::boxCollider)
        .field("isDone", &FallOnPlayerCollision::isDone)
        .method("OnBuildingDestroy", &FallOnPlayerCollision::OnBuildingDestroy);
}
