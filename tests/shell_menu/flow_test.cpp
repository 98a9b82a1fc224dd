// The menu's online entry against the room service (the 38 s room choice, the game version it
// connects with), the developers' reset key, the interstitial on connecting, and the lock display's
// guard on the selection screen.
#include "fixture.h"
#include "platform/input.h"
#include "shell/services.h"
#include "shell/services/adverts.h"
#include "multiplayer/lobby.h"
#include "multiplayer/wire.h"
#include "platform/room.h"

using namespace menu_test;
using eng::prefs::get_int;

namespace {

struct CountingAdverts final : shell::Adverts {
    int interstitials = 0;
    void interstitial() override { ++interstitials; }
    void rewarded_video() override {}
};

// Puts a recording service in place for one test and gives the run's own one back afterwards.
template <class I>
struct Swap {
    I* before = nullptr;
    void in(I& mine) {
        if (shell::Service<I>::provided()) before = &shell::service<I>();
        shell::provide<I>(mine);
    }
    void out() {
        if (before) shell::provide<I>(*before);
        else shell::withdraw<I>();
    }
};

// The menu's online entry runs against the room service of the game, on the in-process server.
struct FlowTest : MenuTest {
    CountingAdverts ads;
    Swap<shell::Adverts> ads_swap;
    void SetUp() override {
        MenuTest::SetUp();
        room::use_local_server(multiplayer::server_settings());
        ads_swap.in(ads);
    }
    void TearDown() override {
        ads_swap.out();
        eng::device::set_development_build(false);
        MenuTest::TearDown();
    }
    // Through the name window to the map choice, then the online map button 2.
    void connect(menuskript* m) {
        m->playMP();
        eng::Engine::step(kFrame);
        at("/MenuUI/NameWindow")->set_active(false);
        run(2.2);
        m->LoadLevel(at("/MenuUI/Start/MapChoice/Maps 1/Mapa2"));
    }
    // The table lobby's three panels are all off.
    static bool panels_hidden() {
        GlobalUI* g = eng::find_object_of_type<GlobalUI>(true);
        return g && g->TablePanel && g->RoomPanel && g->LoginPanel && !g->TablePanel->active_self() &&
               !g->RoomPanel->active_self() && !g->LoginPanel->active_self();
    }
};

// Connecting gives 38 s to choose a room, one tick per second of game time; the client connects
// with the game version "0.9" under the stored player name.
TEST_F(FlowTest, OnlineEntryConnectsAsVersionZeroNineAndGivesThirtyEightSeconds) {
    eng::prefs::set_string("playerName", "Rexy");
    menuskript* m = load();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->cas2, 30);  // before connecting
    EXPECT_EQ(room::state(), room::State::NeverConnected);
    connect(m);
    EXPECT_TRUE(m->odpocet);
    EXPECT_FLOAT_EQ(m->cas2, 38);
    EXPECT_EQ(room::game_version(), "0.9");
    EXPECT_EQ(room::nickname(), "Rexy");
    run(0.2);
    EXPECT_TRUE(room::connected());
    EXPECT_EQ(room::count_of_players(), 1);  // the server counts this client
    // The last tick lies far back: the first comes at once, then one each time more than a second
    // has passed, so the 38th lands a little over 37 s after connecting.
    run(10.5);
    EXPECT_FLOAT_EQ(m->cas2, 27);
    run(26.4);
    EXPECT_TRUE(m->odpocet);  // 36.9 s in: one tick still to go
    EXPECT_FLOAT_EQ(m->cas2, 1);
    ASSERT_NE(GlobalUI::instance, nullptr);
    EXPECT_TRUE(GlobalUI::instance->TablePanel->active_self());  // the lobby was joined
    run(0.8);
    EXPECT_FALSE(m->odpocet);
    EXPECT_TRUE(active("/MenuUI/Selection/Browse"));
    // Running out leaves the service: the table lobby hides its panels, the client disconnects.
    run(0.2);
    EXPECT_EQ(room::state(), room::State::Disconnected);
    EXPECT_TRUE(panels_hidden());
}

// Going back from inside a room tells the table lobby, leaves the room and disconnects; the lobby
// stops (so it does not connect again) and its window is hidden. Without a connection going back
// only resets the panels.
TEST_F(FlowTest, BackLeavesTheRoomAndTheServiceAndStopsTheLobby) {
    room::Client ann{[] { return eng::Time::unscaled_time(); }};
    ann.set_transport([] { return room::local_network()->connect(); });
    ann.set_nickname("Ann");
    std::vector<room::ClientEvent> seen;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            eng::Engine::step(kFrame);
            ann.poll();
            while (ann.next(seen)) {}
        }
    };
    menuskript* m = load();
    ASSERT_NE(m, nullptr);
    ann.connect("0.9");
    frames(10);
    ann.create_room("Ann's", multiplayer::city_room_options("Hra 2"));
    frames(10);
    connect(m);
    frames(20);
    ASSERT_TRUE(room::join_room("Ann's"));
    frames(20);
    ASSERT_TRUE(room::in_room());
    ASSERT_EQ(room::local_server()->rooms().at(0).players.size(), 2u);
    auto* lobby = m->game_object().get_component<WorkerMenu>();
    GlobalUI* panels = eng::find_object_of_type<GlobalUI>(true);
    ASSERT_NE(panels, nullptr);
    panels->ShowRoomPanel();
    m->BackMP();
    EXPECT_TRUE(panels_hidden());  // told at once, before the room is left
    frames(20);
    EXPECT_EQ(room::local_server()->rooms().at(0).players.size(), 1u);
    EXPECT_EQ(room::state(), room::State::Disconnected);
    EXPECT_FALSE(lobby->play2);
    EXPECT_FALSE(lobby->show);
    EXPECT_FALSE(active("/MenuUI/SelectionLobby/Lobby"));
    EXPECT_TRUE(active("/MenuUI/Selection/Browse"));
    frames(30);
    EXPECT_EQ(room::state(), room::State::Disconnected);  // the stopped lobby does not reconnect

    panels->ShowTablePanel();
    m->BackMP();  // not connected: the menu's panels only, the table lobby is not told
    EXPECT_TRUE(panels->TablePanel->active_self());
    EXPECT_TRUE(active("/MenuUI/Selection/Browse"));
}

// Connecting asks for an interstitial, except in a development build.
TEST_F(FlowTest, ConnectingAsksForAnInterstitialOutsideDevelopmentBuilds) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        eng::Engine::reset();
        eng::device::set_development_build(dev);
        ads.interstitials = 0;
        menuskript* m = load();
        ASSERT_NE(m, nullptr);
        connect(m);
        EXPECT_EQ(ads.interstitials, dev ? 0 : 1);
    }
}

// H wipes the store and goes back to "LoadingStart" in a development build; a player's build keeps
// the player's progress whatever is typed.
TEST_F(FlowTest, ResetKeyWipesTheStoreOnlyInDevelopmentBuilds) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        eng::Engine::reset();
        eng::prefs::delete_all();
        eng::device::set_development_build(dev);
        eng::log::clear();
        load();
        eng::prefs::set_int("skore", 4321);
        eng::prefs::set_int("level", 7);
        eng::input::press_key("H");
        run(0.1);
        EXPECT_EQ(eng::prefs::has_key("skore"), !dev);
        EXPECT_EQ(get_int("level", -1), dev ? -1 : 7);
        EXPECT_EQ(eng::scenes::active().name, dev ? "LoadingStart" : "menu");
        EXPECT_EQ(eng::log::contains("every stored preference deleted"), dev);
    }
}

// The lock display is refreshed only while the selection screen (section 1) is shown by its own flag.
TEST_F(FlowTest, LockDisplayWaitsForTheSelectionScreen) {
    eng::prefs::set_int("ad", 0);  // not a first run
    eng::prefs::set_int("level", 0);
    menuskript* m = load();
    ASSERT_NE(m, nullptr);
    ASSERT_GT(m->sekce.size(), 5u);
    eng::GameObject* notice = m->levelReqq.get();
    eng::GameObject* start = m->sekce[5].get();
    ASSERT_TRUE(notice && start);
    m->next();
    m->next();  // index 2 needs level 2
    run(1.1);
    EXPECT_FALSE(notice->active_self());  // the selection screen is not shown yet
    m->Play();
    run(2.2);
    ASSERT_TRUE(m->sekce[1]->active_self());
    EXPECT_TRUE(notice->active_self());
    EXPECT_FALSE(start->active_self());
    eng::prefs::set_int("level", 2);
    run(1.1);
    EXPECT_FALSE(notice->active_self());
    EXPECT_TRUE(start->active_self());
    // Section 1 hidden by its own flag: nothing is refreshed, whatever the level says.
    m->sekce[1]->set_active(false);
    eng::prefs::set_int("level", 0);
    run(2.1);
    EXPECT_FALSE(notice->active_self());
    EXPECT_TRUE(start->active_self());
}

}  // namespace
