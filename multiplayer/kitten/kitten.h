// The pet template's networked kitten (prenosinfa): streams skin, hat and pose, keeps a food gauge
// that runs down a point a second, sends the kitten to its bowl for ten seconds when it runs out
// (400 points off the room's "Kills"), pays toy rewards with ten-second cool-downs, and gets on and
// off its skateboard on every client (KittenSkateboard answers on the kitten's object).
//
// The HUD pieces (joystick, labels, gauge, overlay, bowl, skate icon) are the owner's: a remote
// kitten's feeding moves only its body and animator.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/room.h"

namespace eng {
class AudioClip;
class AudioSource;
class Collider;
struct Collision;
namespace input {
class Joystick;
}
namespace widget {
class Label;
class Slider;
}  // namespace widget
}  // namespace eng

namespace multiplayer {

class prenosinfa : public eng::Behaviour {
public:
    static constexpr size_t kRewardFlags = 9;  // entries 1 to 8 are used

    eng::Ref<eng::Component> skinrenderer;
    int skinn = 0, hat = 0;
    int skinnn = 0, hatt = 0;
    eng::Ref<eng::GameObject> HlavniObject;
    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::GameObject> spawnjidlo;
    eng::Ref<eng::GameObject> joystick;
    eng::Ref<eng::GameObject> skateIcon;
    eng::Ref<eng::input::Joystick> joystick2;
    eng::Ref<eng::GameObject> GUIzrani;
    eng::Ref<eng::GameObject> miska;
    std::vector<eng::Ref<eng::widget::Label>> casLabel;
    std::string ruskyFont;
    eng::Vec3 position;
    eng::Quat rotation = eng::Quat::identity();
    float smoothing = 10;
    double cas = 0;
    float jidlo = 120;
    bool konec = false;
    std::string Wait = "Wait";
    std::vector<int> odmenaVypnuta;  // cool-down flags (0 or 1)
    bool zere = false;
    bool naSkatu = false;
    std::shared_ptr<eng::AudioClip> zraniZvuk, ChramstZvuk;
    eng::Ref<eng::AudioSource> audio;
    eng::Ref<eng::widget::Slider> foodSlider;
    int jazyk = 0;
    eng::Ref<eng::GameObject> ownerHud;  // switched off on remote copies (the HUD of another player)

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider& other) override;
    void on_collision_enter(const eng::Collision& c) override;

    void prenos(int skore);
    void doSkore(int skore, room::PlayerRef player, const room::MessageInfo& info);
    void Skate();
    void SkateZesednout();
    void SkateRPC();
    void SkateRPCZesednout();
    void Food();
    void zrani();
    void odmena();
    void destroyObj(eng::Ref<eng::GameObject> object);
    void Shake();
    void odmenaZapnuta(int n);
    void odmenaZapnuta1() { odmenaZapnuta(1); }
    void odmenaZapnuta2() { odmenaZapnuta(2); }
    void odmenaZapnuta3() { odmenaZapnuta(3); }
    void odmenaZapnuta4() { odmenaZapnuta(4); }
    void odmenaZapnuta5() { odmenaZapnuta(5); }
    void odmenaZapnuta6() { odmenaZapnuta(6); }
    void odmenaZapnuta7() { odmenaZapnuta(7); }
    void odmenaZapnuta8() { odmenaZapnuta(8); }
    void OnQuillonSerializeView(room::Stream& s, const room::MessageInfo& info);
    eng::Routine UpdateData();
    eng::Routine Cekani();
    bool owner_copy() const;
    static void describe(eng::TypeBuilder<prenosinfa>& t);

private:
    void reward_with_flag(int flag);
    void to_feeding_spot();
    void show_food();
    void set_label(size_t i, const std::string& text);
    bool received_ = false;
};

// The kitten's skateboard: shown while riding.
class KittenSkateboard : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> board;
    bool riding = false;
    void nasednoutNaSkate2();
    void sesednoutZeSkate2();
    static void describe(eng::TypeBuilder<KittenSkateboard>& t);
};

void register_kitten_types();

}  // namespace multiplayer
