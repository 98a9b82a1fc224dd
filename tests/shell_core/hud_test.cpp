// The map's HUD pieces built from the real templates: notifications and their pools, timed panels,
// the HUD root's buttons and references, the touch helper, the back key and the screenshot key.
#include "fixture.h"

#include <set>

#include "freeroam/camera/camera_anchor.h"
#include "freeroam/player/kozaskript.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "shell/escape.h"
#include "shell/localization.h"
#include "shell/hud.h"
#include "shell/notifications.h"
#include "shell/small_pieces.h"

using namespace shell_test;
using RUzi::Skripty::GameController;
using Type = UINotificationsController::Type;

namespace {

struct Hud : ShellTest {
    ScenePrefabs* sp = nullptr;
    // A negative quality leaves "SetQualityLevel" unset, which is how a test gets the fallback of
    // a game that has stored no setting. The preferences are written before the controller and the
    // map exist, so whatever reads them while the HUD is built finds them in place.
    void load_map(float quality = -1) {
        if (quality >= 0) eng::prefs::set_float("SetQualityLevel", quality);
        eng::prefs::set_int("single", 1);
        // The builder sits on the controller's object, which must exist before the load, because
        // the HUD pieces are made during it. That object outlives scene loads, so the pointer
        // stays usable once the map is in.
        sp = make_controller().GetScenePrefabs();
        ASSERT_TRUE(eng::scenes::load_now("Hra"));
        frames(1);  // the pieces' start
    }
    UINotificationsController& notes() { return *sp->GetUINotificationsController(); }
    // Counts the items on show. An active item under an inactive parent counts as free, because
    // the whole chain of parents is looked at.
    static int busy(const std::vector<eng::Ref<eng::GameObject>>& pool) {
        int n = 0;
        for (auto& g : pool) n += g->active_in_hierarchy();
        return n;
    }
};

TEST_F(Hud, NotificationsShowAtTheirPlaceAndReturnToThePoolWhenTheAnimationEnds) {
    load_map();
    auto& n = notes();
    ASSERT_EQ(n.topPool.size(), 5u);
    ASSERT_EQ(n.centerPool.size(), 5u);
    // No frame runs inside the loop, so no message can end: the first five take the five ready
    // items and the sixth finds none free.
    for (int i = 0; i < 6; ++i) n.Notify(Type::Top, "Level up " + std::to_string(i));
    EXPECT_EQ(n.topPool.size(), 6u);  // every item busy: the pool grew by one
    EXPECT_EQ(busy(n.topPool), 6);
    EXPECT_EQ(busy(n.centerPool), 0);
    // This pointer is read again after the message has ended, so the test also relies on the pool
    // keeping its objects instead of destroying them.
    auto* item = n.topPool[0]->get_component_in_children<UINotificationItem>(true);
    EXPECT_EQ(item->label->text, "Level up 0");

    // 180 frames of 1/60 s make 3 s, enough for the animation to end and hand back all six items.
    frames(60 * 3);
    EXPECT_EQ(busy(n.topPool), 0);
    EXPECT_EQ(item->label->text, "");

    // Free items are used again: the pool does not grow.
    n.Notify(Type::Top, "again");
    EXPECT_EQ(n.topPool.size(), 6u);
    EXPECT_EQ(busy(n.topPool), 1);

    // The top pool is left out of the check below because it is still showing "again".
    n.Notify(static_cast<Type>(3), "nowhere");  // not one of the three places
    EXPECT_EQ(busy(n.centerPool) + busy(n.rightPool), 0);
}

TEST_F(Hud, ThePoolStopsGrowingAtItsCapAndReplacesTheOldestMessage) {
    load_map();
    auto& n = notes();
    // Again no frame passes, so items are not freed between calls. Once the pool has reached
    // kPoolCap, a further message can only appear by taking over an item in use. The count of 40
    // has to stay above the cap for this test to get that far.
    for (int i = 0; i < 40; ++i) n.Notify(Type::Right, "m" + std::to_string(i));
    EXPECT_EQ(static_cast<int>(n.rightPool.size()), UINotificationsController::kPoolCap);
    EXPECT_TRUE(eng::log::contains("notifications busy"));
    // A set, because which pool slot holds which message does not matter here, only whether the
    // text is still shown.
    std::set<std::string> shown;
    for (auto& g : n.rightPool) shown.insert(g->get_component_in_children<UINotificationItem>(true)->label->text);
    EXPECT_TRUE(shown.count("m39"));  // the newest are on screen
    EXPECT_FALSE(shown.count("m0"));  // the oldest gave way
}

TEST_F(Hud, QualitySettingPicksTheAnimation) {
    struct Case {
        float quality;  // < 0: no stored value
        const char* controller;
    };
    // The value 0.7 is itself on the high side and 0.5 on the low side, so the switch lies above
    // 0.5 and no higher than 0.7. A missing value counts as low.
    for (Case c : {Case{0.75f, "Animators/NotificationHigh"}, Case{0.7f, "Animators/NotificationHigh"},
                   Case{0.5f, "Animators/NotificationLow"}, Case{-1, "Animators/NotificationLow"}}) {
        // Each round needs a new world and an emptied preference store. Otherwise the last case,
        // which stores nothing, would read the 0.5 of the round before.
        eng::Engine::reset();
        eng::prefs::close();
        load_map(c.quality);
        auto* item = notes().centerPool[0]->get_component_in_children<UINotificationItem>(true);
        EXPECT_EQ(eng::Resources::path_of(item->animator->controller.get()), c.controller) << c.quality;
    }
}

TEST_F(Hud, TestKeysShowTheNotificationTexts) {
    load_map();
    eng::input::press_key("u");
    frames(1);
    EXPECT_EQ(busy(notes().topPool), 1);
    auto* item = notes().topPool[0]->get_component_in_children<UINotificationItem>(true);
    EXPECT_EQ(item->label->text, shell::LocalizationManager::Instance().GetText(4012));
    // An unknown id gives an empty text, so the comparison above would also hold if id 4012 were
    // missing. This line rules that out.
    EXPECT_FALSE(item->label->text.empty());
}

TEST_F(Hud, TimedPanelLetsAStoppedClockRunWhileShown) {
    for (bool paused : {true, false}) {
        eng::Engine::reset();
        eng::Time::set_time_scale(paused ? 0.f : 1.f);
        eng::GameObject& panel = eng::create_object("Panel");
        // The component is added while the panel is inactive, so that Timed is already 0.5 when
        // showing the panel starts the timer.
        panel.set_active(false);
        auto* th = panel.add_component<TimeHide>();
        th->Timed = 0.5f;
        panel.set_active(true);
        EXPECT_EQ(eng::Time::time_scale(), 1.f);
        // 20 frames are about 0.33 s, still short of 0.5 s; the next 20 bring the total to about
        // 0.67 s and the panel is gone.
        frames(20);
        EXPECT_TRUE(panel.active_self());
        frames(20);
        EXPECT_FALSE(panel.active_self());
        EXPECT_FLOAT_EQ(eng::Time::time_scale(), paused ? 0.0001f : 1.f) << paused;
    }
}

TEST_F(Hud, PauseReachesTheSessionControllerEvenInTheFirstSecond) {
    load_map();
    eng::GameObject& creature = eng::create_object("Rex");
    auto* k = creature.add_component<kozaskript>();
    // OnPause acts on the controller's current player, so the creature with the session component
    // has to be set first.
    GameController::Instance()->SetPlayer(&creature);
    sp->uiRootController->OnPause();
    EXPECT_TRUE(k->pauzaBool);  // paused

    UIRootHelper& h = *sp->GetUiRootHelper();
    EXPECT_EQ(h.GetPauseObj().size(), 3u);
    EXPECT_EQ(h.GetLabely().size(), 2u);
    EXPECT_EQ(h.GetKonecHry().size(), 2u);
    EXPECT_TRUE(h.GetOdpocetLabel() && h.GetOdpocetCasuLabel() && h.GetObjDole());
    // Three objects make 2 the last valid index. Anything outside 0 to 2 gives null instead of
    // reading past the list.
    EXPECT_NE(h.GetPauseObjAt(2), nullptr);
    EXPECT_EQ(h.GetPauseObjAt(3), nullptr);
    EXPECT_EQ(h.GetPauseObjAt(-1), nullptr);

    // The pause button of the HUD is bound to the same handler.
    std::string why;
    // The click goes through the UI by the object's path, so it also tests the binding in the
    // template. The handler toggles: the direct call paused the session, and this second one
    // resumes it.
    ASSERT_TRUE(eng::ui::click(h.GetPauseObjAt(2)->path(), &why)) << why;
    frames(1);
    EXPECT_FALSE(k->pauzaBool);  // and resumed
}

TEST_F(Hud, TouchHelperTakesTheAttackButtonAndPulsesBackToItsScale) {
    load_map();
    TouchCanvasHelper& t = *sp->GetTouchCanvasHelper();
    ASSERT_TRUE(t.attackButton);
    EXPECT_EQ(t.GetOvladaniAt(2 + static_cast<int>(t.GetOvladani().size())), nullptr);
    EXPECT_TRUE(t.GetStaminaProgressImage() && t.GetPowerupProgressImage());
    t.SetAttackIcon("Icons/Rex");
    EXPECT_EQ(t.attackButton->normal_sprite, "Icons/Rex");
    ASSERT_TRUE(t.attackImage && t.attackMaskImage);
    EXPECT_EQ(t.attackMaskImage->sprite, "Icons/Rex");
    eng::Vec3 scale = t.attackImageScale;
    t.OnStaminaChargedVisualNotification();
    EXPECT_NE(t.attackImage->transform().local_scale(), scale);
    // Only 0.01 s passes, so the second pulse starts while the image is still off its normal
    // scale. If a pulse took its resting size from the current scale, the image would end at the
    // wrong size.
    eng::Engine::step(0.01f);
    t.OnStaminaCharged();  // a second pulse inside the first
    frames(5);
    EXPECT_EQ(t.attackImage->transform().local_scale(), scale);
}

// A screen that acts on every press it may take.
struct Screen : eng::Behaviour, IEscapable {
    // This counter hides the inherited function of the same name, which is why the call in
    // OnEscape is written with IEscapable:: in front.
    int acted = 0;
    void OnEscape() override {
        // The check comes before the count, so a press that falls into the window opened by an
        // earlier action leaves the counter alone. The acted() call below opens that window for
        // the other screens.
        if (IEscapable::blocked()) return;
        ++acted;
        IEscapable::acted();
    }
    static void describe(eng::TypeBuilder<Screen>& t) { t.name("Test.Screen"); }
};

TEST_F(Hud, BackKeyIsTakenByTheFirstScreenThatActs) {
    eng::register_type<Screen>();
    make_controller();
    eng::GameObject& a = eng::create_object("Menu");
    auto* first = a.add_component<Screen>();
    eng::GameObject& b = eng::create_object("Popup");
    auto* second = b.add_component<Screen>();
    eng::GameObject& e = eng::create_object("Escape");
    auto* ec = e.add_component<EscapeController>();
    // The order of this list is the priority: the first screen that acts takes the press.
    ec->screens = {&b, &a};  // the popup first
    frames(1);
    ASSERT_TRUE(ec->isInitialized);

    eng::input::press_key("Escape");
    frames(1);
    EXPECT_EQ(second->acted, 1);
    EXPECT_EQ(first->acted, 0);

    // Inside the window nobody acts; after it the popup takes the next press again.
    eng::input::press_key("Escape");
    frames(2);
    EXPECT_EQ(second->acted + first->acted, 1);
    // Ten frames, about 0.17 s, let the window run out before the next press.
    frames(10);
    eng::input::press_key("Escape");
    frames(1);
    EXPECT_EQ(second->acted, 2);

    // Once the popup is gone, the menu answers.
    eng::destroy_immediate(&b);
    // The popup was first in the list, so the controller has to pass over a destroyed entry to
    // reach the menu. The wait is needed too, since the popup's last action would otherwise still
    // block the menu.
    frames(10);
    eng::input::press_key("Escape");
    frames(1);
    EXPECT_EQ(first->acted, 1);
}

TEST_F(Hud, KeyGWritesNumberedScreenshotsIntoTheDataFolder) {
    eng::GameObject& g = eng::create_object("Shots");
    g.add_component<screenshots>();
    for (int i = 0; i < 3; ++i) {
        eng::input::press_key("g");
        frames(2);
    }
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(fs::exists(dir / "data" / ("screen" + std::to_string(i) + ".png"))) << i;
    // Numbering starts at 1 and one press gives one file, so three presses must not produce a
    // fourth.
    EXPECT_FALSE(fs::exists(dir / "data" / "screen4.png"));
}

TEST_F(Hud, ButtonSendsItsCallbackToTheChosenReceiver) {
    make_controller();
    eng::GameObject& creature = eng::create_object("Rex");
    auto* k = creature.add_component<kozaskript>();
    GameController::Instance()->SetPlayer(&creature);
    eng::GameObject& other = eng::create_object("Other");
    auto* k2 = other.add_component<kozaskript>();
    eng::GameObject& b1 = eng::create_object("ToPlayer");
    // The first button keeps its default listenerType, which sends the callback to the
    // controller's player. The second one names its receiver through inspectorParam.
    auto* w1 = b1.add_component<WexelButton>();
    w1->callback = "pauza";
    eng::GameObject& b2 = eng::create_object("ToObject");
    auto* w2 = b2.add_component<WexelButton>();
    w2->callback = "pauza";
    w2->listenerType = Listener::Type::InspectorParam;
    w2->inspectorParam = &other;
    frames(1);
    w1->OnClick();
    w2->OnClick();
    EXPECT_TRUE(k->pauzaBool);
    EXPECT_TRUE(k2->pauzaBool);
    // An unknown callback name ends in a log line that carries the name.
    w2->callback = "NoSuchMethod";
    w2->OnClick();
    EXPECT_TRUE(eng::log::contains("NoSuchMethod"));
}

}  // namespace

// Closing a timed panel by hand stops its timer at once; a clock it had let run goes back to the
// paused game's 0.0001, not 0; shown while the game ran, the clock is left alone.
TEST_F(Hud, TimedPanelClosedByHandPutsAStoppedClockBackNearZero) {
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused);
        eng::Engine::reset();
        // The "hide" line is looked for in both rounds, so the first round's entry must not
        // satisfy the second.
        eng::log::clear();
        eng::Time::set_time_scale(paused ? 0.f : 1.f);
        eng::GameObject& panel = eng::create_object("Panel");
        panel.set_active(false);
        auto* th = panel.add_component<TimeHide>();
        panel.set_active(true);
        // Pause records whether the clock stood still when the panel was shown. Hide uses up that
        // mark, which is why it reads false afterwards in both rounds.
        EXPECT_EQ(th->Pause, paused);
        frames(10);
        th->Hide();
        EXPECT_FALSE(panel.active_self());
        EXPECT_FALSE(th->Pause);
        EXPECT_TRUE(eng::log::contains("hide"));
        EXPECT_FLOAT_EQ(eng::Time::time_scale(), paused ? 0.0001f : 1.f);
        // The clock is set to 1 by hand so that a timer still running would show itself by
        // changing it during the 200 frames, about 3.3 s.
        eng::Time::set_time_scale(1);
        panel.set_active(false);
        frames(200);  // the timer was stopped: nothing changes the clock 3 s later
        EXPECT_FLOAT_EQ(eng::Time::time_scale(), 1.f);
    }
    eng::Time::set_time_scale(1);
}
