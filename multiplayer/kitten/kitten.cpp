/*
 * Runs a multiplayer kitten's hunger, its score rewards, its pose stream and its skateboard state.
 * Food drains on each client's copy; when it runs out, a forced meal moves the kitten to the
 * feeding spot, costs points and refills the food over ten seconds, with konec set from the moment
 * of starving to the end of the meal. Rewards and the meal's cost both go through prenos and
 * doSkore, where konec decides the sign. HUD, joystick and score belong to the owner's copy, while
 * the other copies ease towards the streamed pose. Delayed calls, room calls and messages find
 * their methods by name, so those strings must agree with the describe functions.
 */
#include "multiplayer/kitten/kitten.h"

#include <algorithm>

#include "multiplayer/room_counts.h"
#include "multiplayer/wire.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace multiplayer {

using namespace eng;

namespace {

// Cap for eating and the value of a full slider: the starting 120 shows as 0.4.
constexpr float kFoodMax = 300;

// An integer preference that nothing in the game writes: anything but an integer reads as 0.
int template_pref(std::string_view key) {
    // A missing key is normal and gives 0 silently; the type is checked before reading so that a
    // value of another type is logged instead of being read as an integer.
    if (!prefs::has_key(key)) return 0;
    if (prefs::type_of(key) != prefs::Type::Int) {
        log::warning("stored \"" + std::string(key) + "\" is not a whole number; using 0");
        return 0;
    }
    return prefs::get_int(key, 0);
}

}  // namespace

// A kitten without a room view counts as not owned, so it gets no HUD and sends no score.
bool prenosinfa::owner_copy() const {
    room::RoomView* v = room::RoomView::get(*this);
    return v && v->is_mine();
}

void prenosinfa::awake() {
    jidlo = 120;
    skinn = template_pref("skin");
    hat = template_pref("cepice");
}

// An index past the list or an empty slot is ignored, so a scene may wire fewer labels.
void prenosinfa::set_label(size_t i, const std::string& text) {
    if (i < casLabel.size())
        if (widget::Label* l = casLabel[i].get()) l->set_text(text);
}

void prenosinfa::start() {
    bool mine = owner_copy();
    if (!mine) {
        // Only copies that are not owned follow the stream; on the owner's copy this routine would
        // pull the body away from its own movement.
        start_routine(UpdateData(), "UpdateData");
        if (GameObject* hud = ownerHud.get()) hud->set_active(false);
    }
    audio = game_object().get_component<AudioSource>();
    // Scene data may hold too few flags. The loop below writes indexes 1 to 8 unchecked, so
    // kRewardFlags must be at least 9.
    if (odmenaVypnuta.size() < kRewardFlags) {
        log::warning(game_object().name() + " has " + std::to_string(odmenaVypnuta.size()) +
                     " reward flags; padded to " + std::to_string(kRewardFlags));
        odmenaVypnuta.resize(kRewardFlags, 0);
    }
    for (size_t i = 1; i <= 8; ++i) odmenaVypnuta[i] = 0;
    jazyk = prefs::get_int("language", 0);
    if (mine) {
        // Slot 0 is the countdown, slot 1 the hunger message and slot 2 the word for food. An
        // unknown language number leaves the labels and Wait as they were.
        switch (jazyk) {
            case 0:
                set_label(1, "Your kitten is hungry. Wait until your kitten is fed.");
                Wait = "Wait:";
                break;
            case 1: {
                // Font sizes by label slot; the Russian texts also switch all three labels to
                // ruskyFont.
                const int sizes[3] = {22, 22, 25};
                for (size_t i = 0; i < 3 && i < casLabel.size(); ++i)
                    if (widget::Label* l = casLabel[i].get()) {
                        l->font = ruskyFont;
                        l->font_size = sizes[i];
                    }
                set_label(2, "питание");
                set_label(1, "Ваш котенок голоден. Подождите, прежде чем проглотить.");
                Wait = "Подождите:";
                break;
            }
            case 2:
                set_label(1, "O seu gatinho está com fome. Esperar antes de devorar.");
                Wait = "Esperar:";
                set_label(2, "comida");
                break;
            case 3:
                set_label(1, "Su gatito tiene hambre. Esperar antes de que devoran.");
                Wait = "Espere:";
                set_label(2, "comida");
                break;
            default: break;
        }
    } else {
        Wait = jazyk == 0 ? "Wait:" : jazyk == 1 ? "Подождите:" : jazyk == 2 ? "Esperar:" : jazyk == 3 ? "Espere:" : "Wait";
    }
    // Looked up once and used both for the forced meal and for teleport triggers.
    spawnjidlo = find_with_tag("Respawn");
}

void prenosinfa::show_food() {
    if (!owner_copy()) return;
    if (widget::Slider* s = foodSlider.get()) s->set_value(jidlo / kFoodMax);
}

void prenosinfa::update() { Food(); }

void prenosinfa::Food() {
    // Takes one point each time more than a second has passed, on owned and remote copies alike.
    // cas is not refreshed during a meal, so the first point after it goes on the next update: 180
    // becomes 179 at once.
    if (Time::time() - cas > 1 && !konec) {
        jidlo -= 1;
        show_food();
        if (jidlo <= 0) {
            jidlo = 0;
            // Set before the delayed call, so that no further tick can starve the kitten again and
            // queue a second meal in the 0.3 s until zrani runs.
            konec = true;
            if (naSkatu) SkateZesednout();
            invoke("zrani", 0.3f);
        }
        cas = Time::time();
    }
}

void prenosinfa::to_feeding_spot() {
    GameObject* spot = spawnjidlo.get();
    GameObject* body = player.get();
    if (!spot || !body) {
        // The flag is static and so shared by all kittens: the warning is logged once per run, not
        // once per kitten.
        static bool warned = false;
        if (!warned) log::warning("no feeding spot tagged \"Respawn\" (or no kitten body); the kitten stays where it is");
        warned = true;
        return;
    }
    // A whole-number offset along x, so that kittens sent here do not always land on the same
    // point.
    float r = static_cast<float>(Random::range(-2, 3));
    body->transform().set_position(spot->transform().local_position() + Vec3(r, 0, 0));
}

void prenosinfa::zrani() {
    zere = true;
    // Sent as a positive number, but konec is set while the kitten starves, so doSkore takes 400
    // away.
    prenos(400);
    to_feeding_spot();
    if (GameObject* body = player.get()) body->transform().set_local_euler_angles(Vec3(0, 180, 0));
    if (Animator* a = game_object().get_component<Animator>()) a->play("A_eat");
    if (owner_copy()) {
        // Input stays off for the whole meal: both speeds go to 0 and the joystick's canvas is
        // hidden. Cekani undoes this at its end, so a control switched off here needs its
        // counterpart there.
        if (input::Joystick* j = joystick2.get()) {
            j->set_horizontal_speed(0);
            j->set_vertical_speed(0);
        }
        if (GameObject* js = joystick.get())
            if (ui::Canvas* c = js->get_component<ui::Canvas>()) c->set_enabled(false);
        if (GameObject* s = skateIcon.get()) s->set_active(false);
        if (GameObject* g = GUIzrani.get()) g->set_active(true);
        if (GameObject* m = miska.get()) m->set_active(true);
    }
    // A countdown still running is stopped first; two at once would overwrite each other's food
    // and label, and the earlier one would end the meal too soon. Both calls must use the same
    // routine name.
    stop_routine("Cekani");
    start_routine(Cekani(), "Cekani");
}

// Ten steps of one second. Step 0 leaves the food alone and step n sets it to 20 * n, so step 3
// gives 60 with 7 seconds left, and the meal ends at 180. The food is assigned, not added, so
// anything eaten meanwhile is overwritten by the next step.
Routine prenosinfa::Cekani() {
    // Read once, so the copy that showed the countdown is also the one that restores the controls.
    bool mine = owner_copy();
    for (int step = 0; step < 10; ++step) {
        if (step > 0) {
            jidlo = static_cast<float>(20 * step);
            show_food();
        }
        if (mine) set_label(0, Wait + ": 0:" + std::to_string(10 - step));
        if ((step == 0 || step == 4) && zraniZvuk)
            if (AudioSource* a = audio.get()) a->play_one_shot(zraniZvuk);
        co_await seconds(1);
    }
    if (Animator* a = game_object().get_component<Animator>()) a->play("A_idle");
    if (mine) {
        if (GameObject* js = joystick.get())
            if (ui::Canvas* c = js->get_component<ui::Canvas>()) c->set_enabled(true);
        // Fixed values, not the ones zrani found: a change to the joystick's normal speeds has to
        // be made here too.
        if (input::Joystick* j = joystick2.get()) {
            j->set_vertical_speed(1.3f);
            j->set_horizontal_speed(90);
        }
        if (GameObject* g = GUIzrani.get()) g->set_active(false);
        if (GameObject* m = miska.get()) m->set_active(false);
    }
    zere = false;
    // Cleared only after the last second: from here the food drains again and scores are added
    // instead of subtracted.
    konec = false;
}

Routine prenosinfa::UpdateData() {
    for (;;) {
        // Until a first pose has arrived the body stays put instead of gliding to the default
        // position. The wait for the next frame lies outside this test; inside it, the loop would
        // spin forever without a pose or a body.
        if (received_)
            if (GameObject* body = player.get()) {
                Transform& t = body->transform();
                // A share of the remaining way per frame: a smoothing of 5 at 0.02 s moves a tenth
                // of it.
                float k = Time::delta_time() * smoothing;
                t.set_position(Vec3::lerp(t.position(), position, k));
                t.set_rotation(Quat::lerp(t.rotation(), rotation, k));
            }
        co_await next_frame();
    }
}

void prenosinfa::OnQuillonSerializeView(room::Stream& s, const room::MessageInfo&) {
    // Without a separate body the kitten's own transform is streamed, so a pose is always sent.
    Transform& body = player ? player->transform() : transform();
    if (s.is_writing()) {
        s.send_next(int32_t{skinn});
        s.send_next(int32_t{hat});
        s.send_next(body.position());
        s.send_next(body.rotation());
        return;
    }
    int skin = 0, h = 0;
    Vec3 p;
    Quat q;
    // All four values or none: the fields are assigned only after the last read succeeds, so skin,
    // hat and pose always come from the same message. The order must match the writing half.
    if (!(s.receive_next(skin) && s.receive_next(h) && s.receive_next(p) && s.receive_next(q))) {
        log::warning("kitten stream of " + game_object().name() + " is not skin, hat and pose; ignored");
        return;
    }
    // Received looks go to skinnn and hatt, leaving skinn and hat, the values this client would
    // send, untouched.
    skinnn = skin;
    hatt = h;
    position = p;
    rotation = q.normalized();
    received_ = true;
}

void prenosinfa::prenos(int skore) {
    // Only the owner's copy scores: another player's copy would send for its owner, and the room
    // refuses calls on an object from anyone but its owner.
    if (!owner_copy()) return;
    if (auto* v = room::RoomView::get(*this)) v->rpc("doSkore", room::Target::All, {int32_t{skore}, room::local_player()});
}

void prenosinfa::doSkore(int skore, room::PlayerRef who, const room::MessageInfo& info) {
    // The call runs on every client. It counts only on the owner's copy, and only if the player
    // named in it and its actual sender are both the local player.
    if (!owner_copy() || !(who == room::local_player()) || !(info.sender == room::local_player())) return;
    // A negative number would reverse the meaning of the sign below: -50 during a meal would add
    // 50.
    if (skore < 0) {
        log::warning("score " + std::to_string(skore) + " below 0 ignored");
        return;
    }
    // The same call pays or charges: 60 adds 60 normally and takes 60 while konec is set.
    if (konec) room_counts::add_to_local(std::string(kKills), -skore, 0);
    else room_counts::add_to_local(std::string(kKills), skore);
}

void prenosinfa::reward_with_flag(int flag) {
    // A negative flag turns into a huge index here and fails the range test with the others.
    auto i = static_cast<size_t>(flag);
    if (i >= odmenaVypnuta.size() || odmenaVypnuta[i]) return;
    // Blocks this reward for 10 s. The clearing method is found by a built name, so flag 3 needs
    // odmenaZapnuta3 registered in describe.
    odmenaVypnuta[i] = 1;
    odmena();
    invoke("odmenaZapnuta" + std::to_string(flag), 10);
}

// Has no waiting time of its own; callers that need one go through reward_with_flag.
void prenosinfa::odmena() { prenos(Random::range(25, 75)); }

void prenosinfa::odmenaZapnuta(int n) {
    if (n >= 0 && static_cast<size_t>(n) < odmenaVypnuta.size()) odmenaVypnuta[static_cast<size_t>(n)] = 0;
}

void prenosinfa::on_collision_enter(const Collision& c) {
    if (GameObject* g = c.game_object.get(); g && g->compare_tag("Ball")) reward_with_flag(1);
}

void prenosinfa::on_trigger_enter(Collider& other) {
    GameObject& g = other.game_object();
    if (g.compare_tag("multiItem")) {
        if (AudioSource* a = audio.get(); a && ChramstZvuk) a->play_one_shot(ChramstZvuk);
        // Eating near the cap loses the surplus: 270 + 60 stops at 300.
        jidlo = std::min(jidlo + 60, kFoodMax);
        show_food();
        destroyObj(&g);
        return;
    }
    if (g.compare_tag("teleport")) {
        to_feeding_spot();
        return;
    }
    const std::string& n = g.name();
    // Each name has its own flag and so its own 10 s wait, except that kolotoc and trampolina
    // share flag 8: using one blocks the other. A gnome pays on each entry.
    if (n == "Pisk1") reward_with_flag(2);
    else if (n == "Pisk2") reward_with_flag(3);
    else if (n == "trigger_skluzavka1") reward_with_flag(4);
    else if (n == "trigger_skluzavka2") reward_with_flag(5);
    else if (n == "trigger_skluzavka3") reward_with_flag(6);
    else if (n == "trigger_skluzavka4") reward_with_flag(7);
    else if (n == "kolotoc" || n == "trampolina") reward_with_flag(8);
    else if (g.compare_tag("gnome")) odmena();
}

void prenosinfa::destroyObj(Ref<GameObject> object) {
    GameObject* g = object.get();
    if (!g) return;
    room::RoomView* v = g->get_component<room::RoomView>();
    // Only an item this client owns, and that is not part of the scene, is removed through the
    // room. An item without a room view takes the local path below.
    if (v && v->is_mine() && !v->is_scene_object()) {
        room::destroy(*g);
        return;
    }
    // Another player's or the scene's item: every client's copy of the kitten eats it on its own.
    eng::destroy(g);
}

void prenosinfa::Shake() { log::error(describe_self() + " Shake"); }

void prenosinfa::Skate() {
    // Set at once, not on the call's return, so a kitten that starves right after getting on is
    // still taken off.
    naSkatu = true;
    if (!owner_copy()) return;
    if (auto* v = room::RoomView::get(*this)) v->rpc("SkateRPC", room::Target::AllBuffered);
}

void prenosinfa::SkateZesednout() {
    naSkatu = false;
    if (!owner_copy()) {  // a remote copy that starves gets off here only
        game_object().send_message("sesednoutZeSkate2", {}, SendOptions::DontRequireReceiver);
        return;
    }
    // The owner sends no message here: its own copy gets it from SkateRPCZesednout, like the
    // others.
    if (auto* v = room::RoomView::get(*this)) v->rpc("SkateRPCZesednout", room::Target::AllBuffered);
}

void prenosinfa::SkateRPC() {
    naSkatu = true;
    // Reaches KittenSkateboard by method name when it sits on the same object; a kitten without
    // one is no error.
    game_object().send_message("nasednoutNaSkate2", {}, SendOptions::DontRequireReceiver);
}
void prenosinfa::SkateRPCZesednout() {
    naSkatu = false;
    game_object().send_message("sesednoutZeSkate2", {}, SendOptions::DontRequireReceiver);
}

// Methods started by name must be listed here: zrani and the eight odmenaZapnuta methods for
// invoke. A new reward flag needs its own entry.
void prenosinfa::describe(TypeBuilder<prenosinfa>& t) {
    t.name("prenosinfa")
        .field("skinrenderer", &prenosinfa::skinrenderer)
        .field("HlavniObject", &prenosinfa::HlavniObject)
        .field("player", &prenosinfa::player)
        .field("joystick", &prenosinfa::joystick)
        .field("skateIcon", &prenosinfa::skateIcon)
        .field("joystick2", &prenosinfa::joystick2)
        .field("GUIzrani", &prenosinfa::GUIzrani)
        .field("miska", &prenosinfa::miska)
        .field("casLabel", &prenosinfa::casLabel)
        .field("ruskyFont", &prenosinfa::ruskyFont)
        .field("smoothing", &prenosinfa::smoothing)
        .field("odmenaVypnuta", &prenosinfa::odmenaVypnuta)
        .field("zraniZvuk", &prenosinfa::zraniZvuk)
        .field("ChramstZvuk", &prenosinfa::ChramstZvuk)
        .field("foodSlider", &prenosinfa::foodSlider)
        .field("ownerHud", &prenosinfa::ownerHud)
        .method("prenos", &prenosinfa::prenos)
        .method("Skate", &prenosinfa::Skate)
        .method("SkateZesednout", &prenosinfa::SkateZesednout)
        .method("Food", &prenosinfa::Food)
        .method("zrani", &prenosinfa::zrani)
        .method("odmena", &prenosinfa::odmena)
        .method("destroyObj", &prenosinfa::destroyObj)
        .method("Shake", &prenosinfa::Shake)
        .method("odmenaZapnuta1", &prenosinfa::odmenaZapnuta1)
        .method("odmenaZapnuta2", &prenosinfa::odmenaZapnuta2)
        .method("odmenaZapnuta3", &prenosinfa::odmenaZapnuta3)
        .method("odmenaZapnuta4", &prenosinfa::odmenaZapnuta4)
        .method("odmenaZapnuta5", &prenosinfa::odmenaZapnuta5)
        .method("odmenaZapnuta6", &prenosinfa::odmenaZapnuta6)
        .method("odmenaZapnuta7", &prenosinfa::odmenaZapnuta7)
        .method("odmenaZapnuta8", &prenosinfa::odmenaZapnuta8)
        .routine("UpdateData", &prenosinfa::UpdateData)
        .routine("Cekani", &prenosinfa::Cekani);
    // These names are the ones passed to rpc in prenos, Skate and SkateZesednout.
    room::handler(t, "doSkore", &prenosinfa::doSkore);
    room::handler(t, "SkateRPC", &prenosinfa::SkateRPC);
    room::handler(t, "SkateRPCZesednout", &prenosinfa::SkateRPCZesednout);
    room::serializer(t, &prenosinfa::OnQuillonSerializeView);
}

// Called by message from prenosinfa, so renaming it means changing the strings in SkateRPC and in
// describe as well.
void KittenSkateboard::nasednoutNaSkate2() {
    riding = true;
    if (GameObject* b = board.get()) b->set_active(true);
}
void KittenSkateboard::sesednoutZeSkate2() {
    riding = false;
    if (GameObject* b = board.get()) b->set_active(false);
}

void KittenSkateboard::describe(TypeBuilder<KittenSkateboard>& t) {
    t.name("KittenSkateboard")
        .field("board", &KittenSkateboard::board)
        .method("nasednoutNaSkate2", &KittenSkateboard::nasednoutNaSkate2)
        .method("sesednoutZeSkate2", &KittenSkateboard::sesednoutZeSkate2);
}

void register_kitten_types() {
    register_type<prenosinfa>();
    register_type<KittenSkateboard>();
}

}  // namespace multiplayer
