// The shooter template's networked player: what each copy switches off, the streamed pose, aim
// point and team (PlayerNetworkController), hit points, death and the kill and death counts
// (PlayerDamage), the name label over team mates (DrawPlayerName), the kill feed on the match
// object (WhoKilledWho) and the ragdoll left where a player fell (ShooterRagdoll).
//
// The match controller is read through TemplateMatch on the object tagged "Network" (the kill feed:
// on its own object); none there is logged once and reads as deathmatch.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/room.h"

namespace eng {
template <class R> class RecordBuilder;
class Animation;
class Collider;
class Template;
namespace gui {
struct Skin;
}
namespace widget {
class Label;
}
}  // namespace eng

namespace multiplayer {

// What the template players read of the match controller.
class TemplateMatch {
public:
    virtual ~TemplateMatch() = default;
    virtual std::string template_game_mode() const = 0;      // "TDM": team deathmatch
    virtual std::string template_team_name(int team) const = 0;  // team 1 or 2
    virtual eng::Color template_team_color(int team) const = 0;
};

// The match controller on an object (the game's own, or another one that reads as TemplateMatch).
TemplateMatch* template_match_on(eng::GameObject& g);
// The match controller on the object tagged "Network"; null (logged once) when there is none.
TemplateMatch* find_template_match(eng::GameObject** network_object = nullptr);

// Text from the room (names, feed lines) as it is drawn: cleaned of control characters, cut.
std::string plain_text(std::string s, size_t max_chars = 32);

class DrawPlayerName;
class PlayerDamage;

class PlayerNetworkController : public eng::Behaviour {
public:
    struct AnimationSpeed {
        float walkSpeed = 1, runSpeed = 1, crouchSpeed = 1, proneSpeed = 1;
        static void describe(eng::RecordBuilder<AnimationSpeed>& b);
    };

    std::string playerName;
    eng::Ref<eng::Transform> lookTarget;
    eng::Ref<eng::Component> cc;
    TemplateMatch* rmm = nullptr;
    eng::Ref<eng::GameObject> currentActiveWeapon;
    eng::Ref<eng::Transform> thirdPersonWeapons;
    eng::Ref<eng::Transform> shoulderR, shoulderL;
    eng::Ref<eng::Animation> nohy, ruce;
    AnimationSpeed animationSpeed;
    std::vector<std::string> mixedAnimations;
    std::string MovementAnimation, currentBlendedAnimation;
    std::string currentWeaponName;
    std::string currentAnimation2, MovementAnimation2;
    int useThisMove = -1;
    std::string currentAnimation, blendedAnimation;
    std::string prevWeap;
    eng::Ref<DrawPlayerName> drawPlayerName;
    eng::Ref<PlayerDamage> playerDamage;
    std::vector<eng::Ref<eng::GameObject>> remoteObjectsToDeactivate;
    std::vector<eng::Ref<eng::Component>> remoteScriptsToDeactivate;
    std::vector<eng::Ref<eng::GameObject>> localObjectsToDeactivate;
    std::vector<eng::Ref<eng::Component>> localScriptsToDeactivate;
    bool strileni = false;
    bool playerIsOurs = false;
    eng::Vec3 correctPlayerPos{0, -100, 0};
    eng::Quat correctPlayerRot = eng::Quat::identity();
    std::string PlayerName;
    eng::Vec3 lookTargetPos;
    eng::Quat lookTargetRot = eng::Quat::identity();
    std::string playerTeam;
    std::string animType;

    void start() override;  // the view knows its owner from here on
    void update() override;
    void ReDeactivatePlayerObjects();
    void syncMachineGun(float errorAngle);
    void syncShotGun(int fractions);
    void syncGrenadeLauncher(float initialSpeed);
    void syncKnife();
    void SyncWeaponsRPC(std::string functionName, float Value);
    void OnQuillonSerializeView(room::Stream& s, const room::MessageInfo& info);
    static bool is_melee(const std::string& weapon);
    static void describe(eng::TypeBuilder<PlayerNetworkController>& t);

private:
    void switch_off_local();
    bool mine() const;
    bool started_ = false;
};

class PlayerDamage : public eng::Behaviour {
public:
    struct HitBoxes {
        eng::Ref<eng::Collider> box;
        float damage = 0;
        static void describe(eng::RecordBuilder<HitBoxes>& b);
    };

    std::shared_ptr<eng::gui::Skin> guiSKin;
    float hp = 100;
    std::shared_ptr<eng::Template> ragdoll;
    std::string bloodyScreen, hitMarkTexture;
    eng::Ref<eng::widget::Label> zivoty;
    std::vector<HitBoxes> hitBoxes;
    float currentHp = 100;
    eng::Quat camRot{0, 0, 0, 0};
    eng::Quat camDefaultRotation = eng::Quat::identity();
    float fadeValue = 0, fadeValueB = 0;
    bool disableDamage = false;
    bool weKilled = false;
    TemplateMatch* rmm = nullptr;
    eng::Ref<eng::GameObject> networkObject;
    int shakes = 0;  // camera shakes started on this copy

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider& other) override;
    void ApplyFallDamage(float damage);
    void TotalDamage(float damage);
    void SwapTeams();
    void DoDamage(float damage, room::PlayerRef player, const room::MessageInfo& info);
    void DoSwapTeams();
    eng::Routine CameraShake();
    bool camera_shaking() const;  // camRot holds the shake's random tilt (tests)
    static void describe(eng::TypeBuilder<PlayerDamage>& t);

private:
    bool mine() const;
    void local_damage(float damage);
    void show_hp();
    eng::GameObject* spawn_ragdoll();
    eng::Routine destroy_later(float seconds);
    bool owner_copy_ = false, started_ = false;
};

class DrawPlayerName : public eng::Behaviour {
public:
    std::shared_ptr<eng::gui::Skin> guiSKin;
    eng::Ref<eng::Transform> positionDisplay;
    std::string hpLine;
    std::string playerName;
    eng::Ref<PlayerDamage> pd;
    std::string jmeno;
    int hp_font_size = 15;  // hpStyle: the skin's label size, white, middle-centre
    std::vector<std::string> pole;
    float cas = 0;

    void start() override;
    void update() override;
    void on_gui() override;
    std::string owner_nick() const;
    static void describe(eng::TypeBuilder<DrawPlayerName>& t);
};

class WhoKilledWho : public eng::Behaviour {
public:
    struct WhoKillWho {
        std::string killer, killed, middleText;
        eng::Color killerColor, killedColor;
        float timer = 0;
    };

    std::shared_ptr<eng::gui::Skin> guiSkin;
    std::vector<WhoKillWho> whoKillWho;
    TemplateMatch* rmm = nullptr;

    void start() override;
    void update() override;
    void on_gui() override;
    void PlayerJoinedTeam(std::string teamName);
    void PlayerFellDown(std::string playerName);
    void AddKillNotification(std::string killed);
    void PlayerLeftRoom(std::string playerName);
    void networkAddMessage(std::string killer, std::string killed, std::string middleText, std::string teamName);
    void OnLeftRoom();
    void OnJoinedRoom();
    void OnCreatedRoom();
    void OnQuillonPlayerDisconnected(room::PlayerRef other);
    static void describe(eng::TypeBuilder<WhoKilledWho>& t);

private:
    std::map<int32_t, std::string> nicks_;  // players seen in the room, for the "left" line
    void announce(const std::string& killer, const std::string& killed, const std::string& middle,
                  const std::string& team);
};

// The ragdoll a player leaves: the owner's side respawns 3 s later through the match controller's
// "SpawnPlayer" with the player's "TeamName"; the other copies only let go of the camera.
class ShooterRagdoll : public eng::Behaviour {
public:
    float respawnDelay = 3;
    float lifetime = 10;  // a remote copy's ragdoll goes after this long
    bool respawning = false;

    void RespawnAfter();
    void clearCamera();
    eng::Routine Respawn();
    static void describe(eng::TypeBuilder<ShooterRagdoll>& t);
};

void register_shooter_types();

}  // namespace multiplayer
