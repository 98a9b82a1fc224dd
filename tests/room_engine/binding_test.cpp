// The room service inside the engine: callbacks by name in creation order, delivery at a frame's
// start, the message queue, networked objects by template name, handlers with typed values, streams
// and scene sync, with other players played by client cores on the same in-process server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/describe.h"
#include "platform/room.h"
#include "room_player.h"
#include "platform/scenes.h"

using namespace eng;
using ::testing::ElementsAre;

namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

struct Probe : Behaviour {
    std::string label;
    int value = 0;
    void note(const std::string& s) { journal().push_back(label + ": " + s); }
    void OnConnectedToQuillon() { note("OnConnectedToQuillon"); }
    void OnJoinedLobby() { note("OnJoinedLobby"); }
    void OnCreatedRoom() { note("OnCreatedRoom"); }
    void OnJoinedRoom() { note("OnJoinedRoom"); }
    void OnLeftRoom() { note("OnLeftRoom"); }
    void OnDisconnectedFromQuillon() { note("OnDisconnectedFromQuillon"); }
    void Shake() { note("Shake"); }
    void failed(const room::Args& cause) {
        note("join failed " + room::to_text(cause.at(0)) + " " + room::to_text(cause.at(1)));
    }
    void hit(int v, const room::MessageInfo& info) { note("hit " + std::to_string(v) + " from #" + std::to_string(info.sender.actor)); }
    void serialize(room::Stream& s, const room::MessageInfo&) {
        if (s.is_writing()) {
            s.send_next(int32_t{value});
        } else if (int32_t v = 0; s.receive_next(v)) {
            value = v;
            note("read " + std::to_string(v));
        }
    }
    static void describe(TypeBuilder<Probe>& t) {
        t.name("Test.Probe")
            .field("label", &Probe::label)
            .method("OnConnectedToQuillon", &Probe::OnConnectedToQuillon)
            .method("OnJoinedLobby", &Probe::OnJoinedLobby)
            .method("OnCreatedRoom", &Probe::OnCreatedRoom)
            .method("OnJoinedRoom", &Probe::OnJoinedRoom)
            .method("OnLeftRoom", &Probe::OnLeftRoom)
            .method("OnDisconnectedFromQuillon", &Probe::OnDisconnectedFromQuillon)
            .method("Shake", &Probe::Shake);
        room::handler(t, "OnQuillonJoinRoomFailed", &Probe::failed);
        room::handler(t, "hit", &Probe::hit);
        room::serializer(t, &Probe::serialize);
    }
};

// Another player: a client core on the same server, on the engine's clock.
struct Other : test_support::RoomPlayer {
    using RoomPlayer::RoomPlayer;
    size_t count(room::ClientEvent::Kind k) const {
        size_t n = 0;
        for (auto& e : events) n += e.kind == k;
        return n;
    }
};

struct RoomEngineTest : ::testing::Test {
    std::vector<Other*> others;
    void SetUp() override {
        register_type<Probe>();
        room::register_room_module();
        Resources::set_root(DINO_TEST_DIR "/assets");
        Engine::reset();
        journal().clear();
        log::clear();
        log::set_echo(false);
        room::ServerSettings s;
        auto rule = [](std::string m, std::vector<room::WireKind> a) {
            room::CallRule r;
            r.method = std::move(m);
            r.args = std::move(a);
            r.target = room::Target::AllBuffered;
            return r;
        };
        s.calls = {rule("hit", {room::WireKind::Int}), rule("Shake", {})};
        room::use_local_server(s);
        room::set_template_folders({"Net/"});
        scenes::load_now("Lobby");
    }
    void TearDown() override { log::set_echo(true); }
    void frames(int n = 10) {
        for (int i = 0; i < n; ++i) {
            Engine::step(1 / 60.f);
            for (Other* o : others) o->poll();
        }
    }
    void online(Other& o) {
        others.push_back(&o);
        o.core.connect("0.9");
        frames();
    }
    Probe& probe(const std::string& label) {
        auto& g = create_object(label);
        auto* p = g.add_component<Probe>();
        p->label = label;
        return *p;
    }
};

}  // namespace

TEST_F(RoomEngineTest, CallbacksReachEveryComponentWithTheMethodInCreationOrderAtAFramesStart) {
    probe("second");  // created after the scene's "menu"
    room::connect("0.9");
    EXPECT_FALSE(room::create_room("T1", {}));  // not connected yet
    EXPECT_TRUE(journal().empty());             // nothing arrives between frames
    frames();
    room::create_room("T1", {});
    frames();
    EXPECT_THAT(journal(), ElementsAre("menu: OnConnectedToQuillon", "second: OnConnectedToQuillon", "menu: OnJoinedLobby",
                                       "second: OnJoinedLobby", "menu: OnCreatedRoom", "second: OnCreatedRoom",
                                       "menu: OnJoinedRoom", "second: OnJoinedRoom"));
    journal().clear();
    room::disconnect();
    frames();
    EXPECT_THAT(journal(), ElementsAre("menu: OnLeftRoom", "second: OnLeftRoom", "menu: OnDisconnectedFromQuillon",
                                       "second: OnDisconnectedFromQuillon"));
}

TEST_F(RoomEngineTest, AFailedJoinsCauseHoldsTheCodeThenTheMessage) {
    room::connect("0.9");
    frames();
    journal().clear();
    room::join_room("missing");
    frames();
    EXPECT_THAT(journal(), ElementsAre("menu: join failed 1 \"no room of that name\""));
}

TEST_F(RoomEngineTest, ObjectsByTemplateNameCallsWithTypedValuesAndStreamsBothWays) {
    Other bob("bob");
    online(bob);
    room::connect("0.9");
    frames();
    room::create_room("T1", {});
    frames();
    bob.core.join_room("T1");
    frames();
    // Ours: created here, owned here, on bob's side too.
    GameObject* mine = room::instantiate("Blob", {1, 0, 0}, Quat::identity());
    ASSERT_NE(mine, nullptr);
    room::RoomView* view = room::RoomView::get(*mine);
    ASSERT_TRUE(view && view->is_mine());
    frames();
    ASSERT_EQ(bob.count(room::ClientEvent::Instantiate), 1u);
    for (auto& e : bob.events)
        if (e.kind == room::ClientEvent::Instantiate) {
            EXPECT_EQ(e.name, "Blob");
        }
    // The owner's stream reaches bob in order; empty ones are never sent.
    mine->get_component<Probe>()->value = 7;
    frames(12);
    ASSERT_GE(bob.count(room::ClientEvent::Stream), 1u);
    for (auto it = bob.events.rbegin(); it != bob.events.rend(); ++it)
        if (it->kind == room::ClientEvent::Stream) {
            EXPECT_EQ(std::get<int32_t>(it->args.at(0)), 7);
            break;
        }
    // Bob's object and his calls on ours: typed values and the real sender.
    journal().clear();
    room::ViewId his = bob.core.allocate_view();
    bob.core.send_instantiate(his, "Blob", {2, 0, 0}, {}, 0);
    bob.core.send_call(view->id(), "hit", room::Target::AllBuffered, {int32_t{3}});
    bob.core.send_call(view->id(), "hit", room::Target::AllBuffered, {std::string("three")});  // refused
    bob.core.send_stream(his, {int32_t{42}});
    frames();
    room::RoomView* remote = room::RoomView::find(his);
    ASSERT_NE(remote, nullptr);
    EXPECT_FALSE(remote->is_mine());
    EXPECT_EQ(remote->owner().actor, 2);
    EXPECT_THAT(journal(), ElementsAre("blob: hit 3 from #2", "blob: read 42"));
    // The sender of "all, buffered" runs it at once.
    journal().clear();
    view->rpc("hit", room::Target::AllBuffered, {int32_t{9}});
    EXPECT_THAT(journal(), ElementsAre("blob: hit 9 from #1"));
    // Bob leaves: his object goes here too.
    bob.core.leave_room();
    frames();
    EXPECT_EQ(room::RoomView::find(his), nullptr);
    EXPECT_NE(room::RoomView::find(view->id()), nullptr);
}

TEST_F(RoomEngineTest, WhileTheQueueIsOffEverythingWaitsThenArrivesInOrderAtTheNextFramesStart) {
    Other bob("bob");
    online(bob);
    room::connect("0.9");
    frames();
    room::create_room("T1", {});
    frames();
    bob.core.join_room("T1");
    frames();
    GameObject* mine = room::instantiate("Blob", {}, Quat::identity());
    frames();
    room::ViewId id = room::RoomView::get(*mine)->id();
    journal().clear();
    room::set_message_queue(false);
    for (int i = 1; i <= 3; ++i) bob.core.send_call(id, "hit", room::Target::AllBuffered, {int32_t{i}});
    bob.core.set_player_props({{"Kills", int32_t{1230}}});
    frames(30);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(room::props_of({2})->count("Kills"), 0u);  // properties wait too
    room::set_message_queue(true);
    EXPECT_TRUE(journal().empty());  // not in the middle of a frame
    frames(1);
    EXPECT_THAT(journal(), ElementsAre("blob: hit 1 from #2", "blob: hit 2 from #2", "blob: hit 3 from #2"));
    EXPECT_EQ(std::get<int32_t>(room::props_of({2})->at("Kills")), 1230);
}

TEST_F(RoomEngineTest, ALateJoinerLoadsTheMastersSceneAndGetsItsBufferedCallsOnceTheSceneExists) {
    Other ann("ann");
    online(ann);
    ann.core.create_room("T1", {});
    frames();
    ann.core.load_scene("Arena");
    frames();
    room::ViewId house{room::scene_key("Arena"), 5}, elsewhere{room::scene_key("Other"), 5};
    ann.core.send_call(house, "Shake", room::Target::AllBuffered, {});
    ann.core.send_call(house, "hit", room::Target::AllBuffered, {int32_t{4}});
    ann.core.send_call(elsewhere, "Shake", room::Target::AllBuffered, {});  // another scene's object: refused
    frames();
    room::set_automatically_sync_scene(true);
    room::connect("0.9");
    frames();
    journal().clear();
    room::join_room("T1");
    frames(3);
    EXPECT_EQ(scenes::active().name, "Arena");
    EXPECT_FALSE(room::message_queue());  // the scene-sync load switched it off
    EXPECT_THAT(journal(), ElementsAre("menu: OnJoinedRoom"));
    journal().clear();
    room::set_message_queue(true);  // as the map's controller does when it wakes
    frames(2);
    EXPECT_THAT(journal(), ElementsAre("house: Shake", "house: hit 4 from #1"));
    room::RoomView* v = room::RoomView::find(house);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->is_scene_object());
    EXPECT_FALSE(v->is_mine());  // scene objects belong to the room; the master answers for them
    EXPECT_EQ(room::RoomView::find(elsewhere), nullptr);
}

// A template copied here by the engine's own instantiation (a lobby's room buttons) is no networked
// object: its view has no id, is nobody's, sends no stream and refuses calls; other players hear of
// nothing. Copies made over the room keep working beside it.
TEST_F(RoomEngineTest, AViewOnALocallyClonedTemplateHasNoIdAndStaysQuiet) {
    Other bob("bob");
    online(bob);
    room::connect("0.9");
    frames();
    room::create_room("T1", {});
    frames();
    bob.core.join_room("T1");
    frames();
    bob.events.clear();
    auto blob = Resources::load<Template>("Net/Blob");
    ASSERT_NE(blob, nullptr);
    GameObject* local = eng::instantiate(*blob, Vec3{}, Quat::identity());
    ASSERT_NE(local, nullptr);
    room::RoomView* view = local->get_component<room::RoomView>();
    ASSERT_NE(view, nullptr);
    local->get_component<Probe>()->value = 5;
    frames(30);  // several stream periods
    EXPECT_FALSE(view->id().valid());
    EXPECT_FALSE(view->is_mine());
    EXPECT_EQ(room::RoomView::find(view->id()), nullptr);
    journal().clear();
    EXPECT_FALSE(view->rpc("hit", room::Target::AllBuffered, {int32_t{1}}));
    EXPECT_TRUE(journal().empty());  // not even run here
    frames();
    EXPECT_EQ(bob.count(room::ClientEvent::Instantiate), 0u);
    EXPECT_EQ(bob.count(room::ClientEvent::Stream), 0u);
    EXPECT_EQ(bob.count(room::ClientEvent::Call), 0u);
    // A networked copy beside it streams as usual.
    GameObject* shared = room::instantiate("Blob", {}, Quat::identity());
    ASSERT_NE(shared, nullptr);
    frames(12);
    EXPECT_EQ(bob.count(room::ClientEvent::Instantiate), 1u);
    EXPECT_GE(bob.count(room::ClientEvent::Stream), 1u);
}
