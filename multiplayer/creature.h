// A networked creature: `skriptnaMP` on the root gives the owned copy's body the player's movement and
// stamina and every remote copy's body the follower, and streams the body's pose with the moving and
// attacking flags; `Skripty.Player.RemotePlayerMovement` glides a remote body towards the streamed
// pose; `prenosinfa2`, beside the session controller, turns each banked total into the player's "Kills".
#pragma once
#include <vector>

#include "platform/engine.h"
#include "platform/room.h"

namespace eng {
template <class T> class TypeBuilder;
class Animator;
}  // namespace eng

class skriptnaMP : public eng::Behaviour {
public:
    eng::Ref<eng::Behaviour> kozaskript;            // the session controller (a shell::Session)
    std::vector<eng::Ref<eng::GameObject>> obj;     // single-player pieces: the first three go off online
    eng::Ref<eng::Animator> anim;                   // takes the streamed attack flag on remote copies
    eng::Ref<eng::GameObject> player;               // the body
    eng::Vec3 position;                              // last received pose (remote copies)
    eng::Quat rotation = eng::Quat::identity();
    bool isInitialized = false;

    eng::Vec3 GetRemotePosition() const { return position; }
    eng::Quat GetRemoteRotation() const { return rotation; }
    void Shake();  // handler kept for the name; only logs
    void OnQuillonSerializeView(room::Stream& stream, const room::MessageInfo& info);

    void awake() override;
    void start() override;
    static void describe(eng::TypeBuilder<skriptnaMP>& t);
};

namespace Skripty::Player {

class RemotePlayerMovement : public eng::Behaviour {
public:
    float rotationSpeed = 10;
    eng::Ref<skriptnaMP> skriptna;  // "skriptnaMP": the component on the body's parent
    eng::Ref<eng::Animator> animator;
    eng::Vec3 forward;
    float m_TurnAmount = 0;
    float m_ForwardAmount = 0;
    eng::Vec3 m_GroundNormal = eng::Vec3::up();
    eng::Vec3 oldPosition, newPosition, velocity;
    eng::Ref<eng::GameObject> virtualRemote;
    eng::Vec3 position;
    eng::Quat rotation = eng::Quat::identity();
    eng::Vec3 pos1, pos2, pos3;
    eng::Ref<eng::Transform> player;
    bool canAnimate = false;

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<RemotePlayerMovement>& t);

private:
    bool remote_ = false;
};

}  // namespace Skripty::Player

class prenosinfa2 : public eng::Behaviour {
public:
    void prenos(int skore);  // the session banked a combo online: "doSkore" to all
    void doSkore(int skore, room::PlayerRef player);
    void OnQuillonSerializeView(room::Stream&, const room::MessageInfo&) {}
    static void describe(eng::TypeBuilder<prenosinfa2>& t);
};
