// The creature's two gauges, 0 to 1, shown as fill images on the touch controls.
//   Stamina  gates the attack: CanAttack() is true only when full; an attack drops it to 0.1 and it
//            refills (0.1/s during the first attack, 0.6/s once an attack has ended) until full, when
//            the attack button pulses and text 4011 is shown.
//   PowerUp  starts when the creature eats food (a trigger tagged "zradlo"): text 4010 at once, after
//            0.8 s it fills, speeds the creature up and drains over about 24.75 s.
// The session controller adds the PowerUp to the creature at its start.
#pragma once
#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
namespace ui {
class Image;
}
}  // namespace eng

namespace Skripty::Player {

class PlayerMovement;
enum class CatMovementStates;

class StaminaBase : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Image> ui;  // the fill image
    float regenerationSpeed = 0.1f;
    float _regeneration = 0;
    float _modifier = 0;
    float _value = 0;
    bool isInJump = false;
    bool isMP = false;
    bool isInitialized = false;
    bool flag = false;  // the gauge runs (ticks every frame)

    virtual float value() const { return _value; }
    virtual void set_value(float v);
    virtual void Initialize();
    virtual void Tick() {}
    virtual bool CheckEnd() const { return false; }
    virtual void OnStart();
    virtual void OnEnd();

    void OnMovementStateChange(CatMovementStates s);
    bool CanPunch() const { return value() > 0.1f; }
    bool CanRun() const { return value() > 0.05f; }
    void OnPunch() { _modifier = -0.05f; }
    void OnPunch(float punchForce) { set_value(value() - punchForce / 10); }
    void Take(float) {}
    void Add(float) {}

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<StaminaBase>& t);
};

class Stamina : public StaminaBase {
public:
    float _runModifier = 0;
    float chargedValue = 0.99f;
    bool isCharged = false;

    Stamina() { regenerationSpeed = 0.1f; }
    // True only when full; then the gauge starts refilling at regenerationSpeed.
    bool CanAttack();
    void OnAttackStart() { set_value(0.1f); }
    void OnAttackEnd() { _modifier = 0.5f; }
    void OnPowerUpStart() { regenerationSpeed = 0.5f; }
    void OnPowerUpEnd() { regenerationSpeed = 0; }

    void Initialize() override;
    void Tick() override;
    bool CheckEnd() const override { return flag && _value > chargedValue; }
    void OnEnd() override;
    static void describe(eng::TypeBuilder<Stamina>& t);
};

class PowerUp : public StaminaBase {
public:
    eng::Ref<Stamina> stamina;
    eng::Ref<PlayerMovement> playerMovement;

    PowerUp() { regenerationSpeed = 0.1f; }
    void Initialize() override;
    void Tick() override;
    bool CheckEnd() const override { return flag && _value <= 0.01f; }
    void OnStart() override;
    void OnEnd() override;
    void on_trigger_enter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<PowerUp>& t);

private:
    eng::Routine StartLater();
};

}  // namespace Skripty::Player
