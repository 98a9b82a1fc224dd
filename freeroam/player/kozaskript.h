// The session controller of the player's creature. In a single-player map it runs the whole session:
// binds itself to the HUD and touch controls, counts down 3 s, runs the 210 s clock, reads the attack
// input (gated by the stamina gauge), blasts everything around the creature at each attack, hands the
// charge state to the world through the stored "utok", banks the building and car scores the world
// leaves in "SkoreDomy", eats food, pauses, and at the end stores the best score ("skore") and grants
// experience ("xp", "level"). Online, only the owned copy starts; it has no countdown, clock or end.
//
// It sits on the creature's body object (the object whose name keys the attack table), next to
// `Skripty.Player.PlayerMovement` and `Skripty.Player.Stamina`. The world calls:
//   shell::Session* k = RUzi::Skripty::GameController::Instance()->PlayerSession();
//   if (k) k->on_destroying(false);       // an accepted hit on a building
//   freeroam::world::add_pending_score(score);  // a collapse: "SkoreDomy" adds up, never overwritten
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "shell/seams.h"

namespace eng {
template <class T> class TypeBuilder;
class CharacterController;
class AudioSource;
class AudioClip;
class Template;
class Camera;
struct Collision;
namespace widget {
class Label;
}
namespace input {
class Joystick;
}
}  // namespace eng

namespace Skripty::Player {
class PlayerMovement;
class Stamina;
class PowerUp;
}  // namespace Skripty::Player

class kozaskript : public eng::Behaviour, public shell::Session {
public:
    // One row of the attack table: object name -> attack speed and duration.
    struct AttackRow {
        std::string_view name;
        float speed;
        float duration;
    };
    // The row for an object name (exact, case-sensitive); 10 and 1 for any other name.
    static AttackRow attack_for(std::string_view object_name);

    // Fields, in the order the game declares them (editor = set on the creature template).
    float cameraDistance = 7;
    eng::Ref<eng::CharacterController> controller;
    eng::Vec3 moveDirection;
    float gravity = 2;                    // editor
    std::string attackIcon;               // editor: sprite name or resource path
    bool pauzaBool = false;
    std::vector<eng::Ref<eng::GameObject>> ovladani;  // [0] joystick, [1] attack button
    std::vector<eng::Ref<eng::GameObject>> pauseObj;  // [0] pause panel, [1] [2] HUD parts
    eng::Ref<eng::input::Joystick> joystick;
    std::vector<std::shared_ptr<eng::AudioClip>> klipy;        // editor: [0] food sound
    std::vector<std::shared_ptr<eng::Template>> Partikly;     // editor: [0] water, [1] explosion
    std::vector<eng::Ref<eng::widget::Label>> labely;          // [0] combo, [1] session score
    eng::Ref<eng::GameObject> objDole;                         // the HUD bottom bar
    std::string posledniObjNazev;
    int nasobek = 1;
    int aktualniSkore = 0;
    int konecnySkore = 0;
    bool posun = false;
    eng::Ref<eng::widget::Label> odpocetCasuLabel;
    // Near-twins, both bound field names: `timer` is the session clock's seconds left, `timerr` whether
    // that clock runs (set after the countdown, cleared at 0).
    float timer = 210;
    bool timerr = false;
    eng::Ref<eng::widget::Label> odpocetLabel;
    float explosionRadius = 2;
    float explosionPower = 1200;
    float explosionDamage = 300;
    bool isMP = false;
    bool isRemote = false;
    float dobaUtoku = 1;
    bool hejbeSe = false;
    std::vector<std::shared_ptr<eng::AudioClip>> footStepKlipy;  // editor
    std::vector<eng::Ref<eng::GameObject>> konecHry;             // [0] end panel, [1] its score label
    eng::Ref<eng::AudioSource> dupaniAudioSource;                // editor: footsteps and food
    eng::Ref<eng::AudioSource> utokAudioSource;                  // editor: attack
    eng::Ref<eng::AudioSource> bekotAudioSource;                 // editor: roar
    std::vector<std::shared_ptr<eng::AudioClip>> utokkliky;      // editor: attack sounds ([0], [1])
    bool attackk = false;
    bool konec = false;
    std::string nameDino;
    float rychlostUtoku = 10;
    bool isInitialized = false;
    eng::Ref<Skripty::Player::PlayerMovement> playerMovement;
    eng::Ref<Skripty::Player::Stamina> stamina;
    eng::Ref<Skripty::Player::PowerUp> powerUp;
    bool isSoundEnabled = false;
    static int s_LastFrame;  // frame count at the session's end: the seed of the experience draw

    // Public operations (HUD buttons may send these names as messages to the creature).
    void pauza();
    void AddXP(bool isReward);
    void tomenu();
    void pohyb();   // the movement says the creature started moving (stomp sounds start); bound name
    void pohyb2();  // the movement says it stopped; bound name
    float GetCameraDistance() const { return cameraDistance; }
    void OnDestroying(bool canIncreaseMultiplier);
    void toggle_pause() override { pauza(); }
    void on_destroying(bool can_increase_multiplier) override { OnDestroying(can_increase_multiplier); }
    bool moving() const override { return hejbeSe; }
    bool attacking() const override { return attackk; }
    void PridatScoreDomy(int score);
    void vypniDolniLabel();   // delayed call by name: the bottom strip starts to slide away
    void vypniDolniLabel2();  // delayed call by name, 1 s later: the strip is gone and the combo is banked
    void attack();   // the attack starts ("utok" 2)
    void attack2();  // delayed call by name: the attack ends ("utok" 0)
    void exploze();

    // Lifecycle.
    void awake() override;
    void start() override;
    void update() override;
    void on_application_pause(bool paused) override;
    void on_trigger_enter(eng::Collider& other) override;
    void on_collision_enter(const eng::Collision& c) override;
    static void describe(eng::TypeBuilder<kozaskript>& t);

    // Text of the clock label for a number of seconds left ("3:30" at 210).
    static std::string clock_text(float seconds_left);
    // The scene camera's far clip for a quality level; 0 when the level leaves it unchanged.
    static float far_clip_for_quality(int level);

private:
    void reklama();
    void bekot();
    void dupaniFunkce();
    eng::Routine Odpocet();      // the countdown
    eng::Routine Smycka();       // the 0.25 s poll
    eng::Routine KonecSession(); // the session's end
    void show_bar();
    void set_combo_label();
    void set_hud(bool playing);  // shows or hides pauseObj[1..2] and the touch controls
    bool end_started_ = false;
    bool grounded_ = false;  // the last gravity move ended on the ground
    std::vector<eng::Collider*> hits_;  // kept for the explosion's overlaps
};
