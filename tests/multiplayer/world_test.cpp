// The map's buildings and cars online: buffered calls replayed for a late joiner, the collapse paid
// only to the destroyer, remote copies that deal nothing.
#include <gmock/gmock.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "match_fixture.h"
#include "platform/prefs.h"

using namespace eng;
using namespace match_test;

namespace {

// The first building and the first car of a map's scene file: name and scene view number.
struct Placed {
    std::string name;
    uint32_t view = 0;
};

// Reads the map's scene file itself, so the tests hold no building or car names of their own. It
// takes the first child of the "City" object and of the "Traffic" object. A name left empty means
// that group was not found.
std::pair<Placed, Placed> first_building_and_car(const std::string& map) {
    std::ifstream in(std::string(DINO_SOURCE_ASSETS) + "/scenes/" + map + ".json");
    nlohmann::json j = nlohmann::json::parse(in);
    Placed building, car;
    for (auto& o : j["objects"]) {
        if (o.value("name", "") == "City" && building.name.empty()) {
            // The two view numbers come from different places: a building's is its object id, a
            // car's is the viewID of its RoomView component.
            auto& b = o["children"][0];
            building = {b["name"], b["id"].get<uint32_t>()};
        }
        if (o.value("name", "") == "Traffic" && car.name.empty()) {
            auto& c = o["children"][0];
            for (auto& comp : c["components"])
                if (comp["type"] == "RoomView") car = {c["name"], comp["viewID"].get<uint32_t>()};
        }
    }
    return {building, car};
}

// An object already marked for destruction counts as gone, so a null result means no object of
// that name that will stay.
GameObject* named(const std::string& name) {
    for (GameObject* g : all_objects(true))
        if (g->name() == name && !g->is_destroying()) return g;
    return nullptr;
}

struct World : MatchWorld {};

TEST_F(World, ALateJoinerReplaysTheBufferedCallsSoWreckedBuildingsAndCarsAreGoneForIt) {
    auto [building, car] = first_building_and_car("Hra 3");
    ASSERT_FALSE(building.name.empty());
    ASSERT_FALSE(car.name.empty());
    Other& master = other("MASTER");
    ASSERT_TRUE(master.core.create_room("City MASTER", city("Hra 3")));
    frames(6);
    ASSERT_TRUE(master.core.load_scene("Hra 3"));
    frames(2);
    room::ViewId b{room::scene_key("Hra 3"), building.view}, c{room::scene_key("Hra 3"), car.view};
    // Sent before the late client goes online, so it can learn of them only from the room's
    // buffer.
    for (const char* m : {"Shake", "HitDestroy", "KillMP"}) master.core.send_call(b, m, room::Target::AllBuffered, {});
    for (const char* m : {"autoMP", "KillMP"}) master.core.send_call(c, m, room::Target::AllBuffered, {});
    frames(6);
    online("LATE");
    // Must be on before the join: the client loads no scene itself and is expected to follow the
    // room into "Hra 3".
    room::set_automatically_sync_scene(true);
    ASSERT_TRUE(room::join_room("City MASTER"));
    // Waits at most 20 frames, so a scene that never loads fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 20 && scenes::active().name != "Hra 3"; ++i) frames(1);
    ASSERT_EQ(scenes::active().name, "Hra 3");
    frames(3);
    EXPECT_EQ(named(building.name), nullptr) << "the building is still standing";
    GameObject* wreck = named(car.name);
    // Unlike the building, a destroyed car leaves an object under the same name, recognised by its
    // component and its lost tag.
    ASSERT_TRUE(wreck);
    EXPECT_TRUE(wreck->get_component("explozeAuta"));
    EXPECT_EQ(wreck->tag(), "Untagged");  // "autoMP" took its tag
    EXPECT_THAT(room::delivered_calls(), ::testing::IsSupersetOf({"Shake", "HitDestroy", "autoMP"}));
    EXPECT_EQ(prefs::get_int("SkoreDomy"), 0);  // nothing paid for others' work
}

TEST_F(World, OnlyTheClientWhoseHitsBroughtABuildingDownIsPaidAndEveryoneSendsKillMP) {
    auto [building, car] = first_building_and_car("Hra 3");
    Other& bob = other("BOB");
    host("ALPHA");
    ASSERT_TRUE(bob.core.join_room("City ALPHA"));
    run(2.5);
    GameObject* g = named(building.name);
    ASSERT_TRUE(g);
    // The reference turns false once the object is destroyed; the plain pointer could not be
    // tested after that.
    Ref<GameObject> alive(g);
    // Bob's hits bring it down: the collapse runs here, unpaid.
    room::ViewId b{room::scene_key("Hra 3"), building.view};
    bob.core.send_call(b, "Shake", room::Target::AllBuffered, {});
    bob.core.send_call(b, "HitDestroy", room::Target::AllBuffered, {});
    // Cleared before the collapse has time to run, so the check for "KillMP" covers only what Bob
    // receives from here on.
    bob.events.clear();
    run(4);
    EXPECT_FALSE(alive);
    EXPECT_EQ(prefs::get_int("SkoreDomy"), 0);
    EXPECT_THAT(bob.calls(), ::testing::Contains("KillMP"));
}

TEST_F(World, OurOwnHitsOnABuildingArePaidAndAnotherPlayersCopyDealsNothing) {
    auto [building, car] = first_building_and_car("Hra 3");
    Other& bob = other("BOB");
    host("ALPHA");
    ASSERT_TRUE(bob.core.join_room("City ALPHA"));
    run(2.5);
    GameObject* g = named(building.name);
    ASSERT_TRUE(g);
    Component* house = g->get_component("Destrukce_domu");
    ASSERT_TRUE(house);
    house->set_enabled(true);
    Vec3 at = g->transform().position();
    // Bob's creature stands in the building's hit zone, attacking.
    room::ViewId his = bob.core.allocate_view();
    bob.core.send_instantiate(his, "tirano", Vec3{}, Quat::identity(), 0);
    // The instantiate message needs a few frames to arrive before the copy can be found by its
    // view.
    frames(3);
    room::RoomView* copy = room::RoomView::find(his);
    ASSERT_TRUE(copy);
    GameObject& copy_body = copy->game_object().transform().child(0)->game_object();
    prefs::set_int("utok", 2);
    bob.events.clear();
    for (int i = 0; i < 60; ++i) {
        bob.core.send_stream(his, {at, Quat::identity(), true, true});
        // The body is placed by hand each frame as well as through the stream, so it stands at the
        // building whatever the copy's own movement does.
        copy_body.transform().set_position(at);
        // The same value accompanies the real hits further down, so the absence of "Shake" here
        // comes from the creature being a copy, not from a missing attack.
        prefs::set_int("utok", 2);
        frames(1);
    }
    EXPECT_THAT(bob.calls(), ::testing::Not(::testing::Contains("Shake")));
    EXPECT_TRUE(named(building.name));
    // Our own creature there: hits, shaking for everyone, a collapse paid here.
    copy_body.transform().set_position({0, -100, 0});
    bob.core.send_stream(his, {Vec3{0, -100, 0}, Quat::identity(), false, false});
    GameObject* mine = match().kocka.get();
    Ref<GameObject> alive(g);
    // Ends as soon as the building is destroyed; after 1200 frames (60 * 20) without a collapse
    // the check below fails.
    for (int i = 0; i < 60 * 20 && alive; ++i) {
        mine->transform().set_position(at);
        prefs::set_int("utok", 2);
        frames(1);
    }
    EXPECT_FALSE(alive);
    // Gives the last calls time to reach Bob before his list is read.
    frames(3);
    EXPECT_THAT(bob.calls(), ::testing::IsSupersetOf({"Shake", "HitDestroy", "KillMP"}));
}

}  // namespace
