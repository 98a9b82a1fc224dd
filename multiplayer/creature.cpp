/*
 * Keeps a networked creature's body in step between clients and publishes its player's score. On
 * the owner's client skriptnaMP writes the body's pose and two flags to the stream; elsewhere it
 * stores what it reads, and RemotePlayerMovement polls that stored pose once a frame and eases the
 * body towards it. The follower finds its source through the body's parent, so the body has to
 * hang directly under the object carrying skriptnaMP. Scores take a separate path: prenosinfa2
 * calls all copies, and the one owned by the sending player writes the property.
 */
#include "multiplayer/creature.h"

#include <cmath>

#include "multiplayer/wire.h"
#include "platform/animation.h"
#include "platform/describe.h"
#include "shell/seams.h"
#include "shell/stored_keys.h"

using namespace eng;

// ---------------------------------------------------------------------------------------------
// skriptnaMP

void skriptnaMP::awake() {
    // In single player isInitialized stays false, which keeps the serializer silent and stops
    // start from warning about a missing room view.
    if (shell::keys::single_player()) return;
    for (size_t i = 0; i < obj.size() && i < 3; ++i)
        if (GameObject* g = obj[i].get()) g->set_active(false);
    isInitialized = true;
}

void skriptnaMP::start() {
    room::RoomView* view = room::RoomView::get(*this);
    if (!view) {
        if (isInitialized) log::warning(describe_self() + ": no room view; the creature gets no movement");
        return;
    }
    GameObject* body = player.get();
    if (!body) {
        log::warning(describe_self() + ": no body to move");
        return;
    }
    // A body gets either the owner's components or the follower, never both, since both would move
    // the same transform.
    if (view->is_mine()) {
        body->add_component("Skripty.Player.PlayerMovement");
        body->add_component("Skripty.Player.Stamina");
    } else {
        body->add_component<Skripty::Player::RemotePlayerMovement>();
    }
}

void skriptnaMP::Shake() { log::error(describe_self() + " Shake"); }

// The values travel in a fixed order: position, rotation, moving, attacking. Any change to the
// writing half needs the same change in the reading half. Without a body the owner writes nothing.
void skriptnaMP::OnQuillonSerializeView(room::Stream& stream, const room::MessageInfo&) {
    if (!isInitialized || !room::RoomView::get(*this)) return;
    GameObject* body = player.get();
    if (stream.is_writing()) {
        if (!body) return;
        // The cast gives null for an empty reference or another kind of behaviour; both flags then
        // go out as false.
        auto* session = dynamic_cast<shell::Session*>(kozaskript.get());
        stream.send_next(body->transform().position());
        stream.send_next(body->transform().rotation());
        stream.send_next(session && session->moving());
        stream.send_next(session && session->attacking());
        return;
    }
    Vec3 p;
    Quat q;
    bool moving = false, attacking = false;
    // Position and rotation are checked separately. A failed read or a NaN or infinite component
    // leaves the previous value standing, so it never reaches the follower's lerp.
    if (stream.receive_next(p) && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) position = p;
    if (stream.receive_next(q) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
        rotation = q.normalized();
    // The moving flag is read only to get past it to the attacking flag behind it.
    stream.receive_next(moving);
    if (Animator* a = anim.get())
        if (stream.receive_next(attacking)) a->set_bool("attack", attacking);
}

void skriptnaMP::describe(TypeBuilder<skriptnaMP>& t) {
    t.name("skriptnaMP")
        .field("kozaskript", &skriptnaMP::kozaskript)
        .field("obj", &skriptnaMP::obj)
        .field("anim", &skriptnaMP::anim)
        .field("player", &skriptnaMP::player)
        .method("Shake", &skriptnaMP::Shake);
    room::serializer(t, &skriptnaMP::OnQuillonSerializeView);
}

// ---------------------------------------------------------------------------------------------
// RemotePlayerMovement

namespace Skripty::Player {

void RemotePlayerMovement::start() {
    room::RoomView* view = room::RoomView::get(*this);
    // On the owner's copy, or without a view, remote_ stays false and update does nothing.
    if (!view || view->is_mine()) return;
    remote_ = true;
    canAnimate = true;
    if (Transform* parent = transform().parent()) skriptna = parent->game_object().get_component<skriptnaMP>();
    if (!skriptna) log::warning(describe_self() + ": no skriptnaMP on the body's parent; the copy stands still");
    animator = get_component<Animator>();
    // The helper carries the streamed rotation so that its forward and right axes can be read from
    // a transform; update computes them from the rotation itself if the helper is gone.
    virtualRemote = &create_object("virtualRemote");
    pos1 = pos2 = pos3 = Vec3{};
    player = &transform();
}

void RemotePlayerMovement::update() {
    if (!remote_ || !skriptna) return;
    float dt = Time::delta_time();
    position = skriptna->GetRemotePosition();
    rotation = skriptna->GetRemoteRotation();
    GameObject* helper = virtualRemote.get();
    if (helper) helper->transform().set_rotation(rotation);
    // A window of the last three per-frame samples. The stored pose is zero until one arrives, and
    // a zero pos1 blocks movement: a first pose seen on frame 10 is in pos3 then, in pos2 on frame
    // 11 and in pos1 on frame 12, when the body starts to move.
    pos1 = pos2;
    pos2 = pos3;
    pos3 = position;
    Transform& body = transform();
    // At frame time 0 (the pause) there is no velocity to estimate: nothing moves, nothing is divided.
    if (!(pos1 == Vec3{}) && dt > 0) {
        oldPosition = pos1;
        newPosition = pos3;
        velocity = (pos3 - pos1) / dt;
        oldPosition = newPosition;
        Vec3 f = helper ? helper->transform().forward() : rotation * Vec3::forward();
        // Flattened and rescaled to length 1, so a tilted pose does not shorten the forward axis.
        f.y = 0;
        f = f.normalized();
        Vec3 right = helper ? helper->transform().right() : rotation * Vec3::right();
        forward = f * velocity.z + right * velocity.x;
        Vec3 d = forward;
        if (d.magnitude() > 1) d = d.normalized();
        d = body.inverse_transform_direction(d);
        d = Vec3::project_on_plane(d, m_GroundNormal);
        m_ForwardAmount = d.z;
        if (canAnimate)
            if (Animator* a = animator.get()) {
                a->set_float("Horizontal", m_TurnAmount, 0.5f, dt);
                // The sign is dropped, so a forward amount of 0.4 or -0.4 both ask for a Vertical
                // of 4.
                a->set_float("Vertical", std::fabs(m_ForwardAmount * 10), 0.5f, dt);
            }
        // Covers a share of the remaining way each frame: at 0.02 s that is 0.2, a fifth.
        body.set_position(Vec3::lerp(body.position(), newPosition, dt * 10));
    }
    // Outside the movement branch, so the body turns even while its position is held. The clamp
    // matters on long frames: 0.15 s at speed 10 would give a weight of 1.5.
    body.set_rotation(Quat::lerp(body.rotation(), rotation, std::clamp(dt * rotationSpeed, 0.0f, 1.0f)));
}

void RemotePlayerMovement::describe(TypeBuilder<RemotePlayerMovement>& t) {
    t.name("Skripty.Player.RemotePlayerMovement").field("rotationSpeed", &RemotePlayerMovement::rotationSpeed);
}

}  // namespace Skripty::Player

// ---------------------------------------------------------------------------------------------
// prenosinfa2

void prenosinfa2::prenos(int skore) {
    room::RoomView* view = room::RoomView::get(*this);
    if (!view) {
        log::warning(describe_self() + ": no room view; the score " + std::to_string(skore) + " stays here");
        return;
    }
    view->rpc("doSkore", room::Target::All, {int32_t{skore}, room::local_player()});
}

void prenosinfa2::doSkore(int skore, room::PlayerRef player) {
    room::RoomView* view = room::RoomView::get(*this);
    // The call reaches all copies; only the one owned here, on the client of the player named in
    // the call, goes on to write.
    if (!view || !view->is_mine() || !(player == room::local_player())) return;
    // The number replaces the stored one instead of being added: 300 followed by 450 leaves 450,
    // so callers pass a running total.
    room::set_local_props({{std::string(multiplayer::kKills), int32_t{skore}}});
}

void prenosinfa2::describe(TypeBuilder<prenosinfa2>& t) {
    t.name("prenosinfa2").method("prenos", &prenosinfa2::prenos);
    // This name has to match the string prenos passes to rpc.
    room::handler(t, "doSkore", &prenosinfa2::doSkore);
    room::serializer(t, &prenosinfa2::OnQuillonSerializeView);
}
