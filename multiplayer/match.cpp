/*
 * Runs one online match from a map object. Waking publishes the player's properties and, on the
 * master, the room's, then timers bring food drops, the join and the clock check. Clients share
 * the clock by keeping a common start time in the room's properties, from which fixed_update works
 * out the time left. When it reaches zero, RoundEnd shows the result and hands over to Restart,
 * which removes the creature and spawns again. Leaving goes through destroy_player and a delayed
 * menu load. Player, roundEnded and the two private flags tie the steps together.
 */
#include "multiplayer/match.h"

#include <cmath>

#include "multiplayer/online_hud.h"
#include "multiplayer/wire.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scenes.h"
#include "shell/game_controller.h"
#include "shell/scene_prefabs.h"
#include "shell/skins.h"
#include "shell/stored_keys.h"

using namespace eng;
using multiplayer::kDeaths;
using multiplayer::kKills;
using multiplayer::kTeamName;

namespace {

// The property maps are looked up with std::string keys, while the names are constants held as
// string views.
std::string key(std::string_view k) { return std::string(k); }

// One property of the local player in its own update; outside a room the write is dropped (logged).
void set_mine(std::string_view k, room::Wire v) {
    if (!room::set_local_props({{key(k), std::move(v)}}))
        log::info("match: player property \"" + key(k) + "\" not written (no room)");
}

void set_room(std::string_view k, room::Wire v) {
    if (!room::set_room_props({{key(k), std::move(v)}}))
        log::info("match: room property \"" + key(k) + "\" not written (no room)");
}

// Empty while the room holds no such property as a float, so callers must test the result before
// using it.
std::optional<float> room_reference_time() {
    return room::get<float>(room::room_props(), key(multiplayer::kRefTime));
}

std::string format_clock(float seconds_left) {
    // Rounding up first counts a started second as whole: 61.3 becomes 62 and shows as 01:02, and
    // 0.4 still shows 00:01.
    int x = static_cast<int>(std::ceil(seconds_left));
    int s = static_cast<int>(std::floor(std::fmod(static_cast<double>(x), 60.0)));
    int m = static_cast<int>(std::floor(std::fmod(x / 60.0, 60.0)));
    return eng::format("{0:00}:{1:00}", m, s);
}

}  // namespace

void RoomMultiplayerMenu::AllTeams::describe(RecordBuilder<AllTeams>& r) {
    r.field("teamName", &AllTeams::teamName).field("spawnPoints", &AllTeams::spawnPoints);
}

RoomMultiplayerMenu::RoomMultiplayerMenu() {
    // The order matters, because the stored creature choice is an index into this list.
    for (std::string_view n : multiplayer::kCreatureNames) dinousi.emplace_back(n);
}

int RoomMultiplayerMenu::SortPlayers(room::PlayerRef a, room::PlayerRef b) { return UIRootControllerMP::SortPlayers(a, b); }

// ---------------------------------------------------------------------------------------------
// Waking

void RoomMultiplayerMenu::awake() {
    // Offline the object stays inert. The start and frame methods repeat this test because they
    // are called whether or not waking got any further.
    if (!shell::keys::online()) return;
    room::set_message_queue(true);
    // Stays paused until Join runs, and update keeps the helper object inactive for as long as
    // this is true.
    isPaused = true;
    resolutions = screen::resolutions();
    // Picks the middle entry: seven resolutions give (7 - 1) / 2 = 3. An empty list gives -1 / 2,
    // which truncates to 0, so update still has to check the index against the size.
    resolutionIndex = (static_cast<int>(resolutions.size()) - 1) / 2;
    enableHelper = find_with_tag("EnableHelper");
    team_1.teamName = "TEAM A";
    team_2.teamName = "TEAM B";
    team_1_Color = {0, 1, 1, 1};
    team_2_Color = Color::yellow();

    const room::Props& props = room::room_props();
    // The clock cannot run without a duration. Returning here leaves set_up_ false, so no food or
    // join is scheduled and fixed_update skips the clock.
    auto duration = room::get<int32_t>(props, key(multiplayer::kRoundDuration));
    if (!duration) {
        log::warning(describe_self() + ": the room has no whole-number \"RoundDuration\"; no match here");
        return;
    }
    std::string mode;
    // A room without a mode is accepted and leaves the mode empty, which plays like any mode other
    // than TDM. A value of another type is what stops the match.
    if (props.count(key(multiplayer::kGameMode))) {
        auto m = room::get<std::string>(props, key(multiplayer::kGameMode));
        if (!m) {
            log::warning(describe_self() + ": the room's \"GameMode\" is not a text; no match here");
            return;
        }
        mode = *m;
    }
    roundDuration = *duration;
    gameMode = mode;
    // Set once both properties have been accepted. From here on the match counts as running on
    // this client.
    set_up_ = true;

    set_mine(kTeamName, std::string("Spectators"));
    set_mine(kKills, int32_t{0});
    set_mine(kDeaths, int32_t{0});

    // One client sets the common start time and clears the scores. If each did so, a late joiner
    // would restart the clock for the whole room.
    if (room::is_master_client()) {
        referenceTime = static_cast<float>(room::server_time());
        has_reference_time_ = true;
        set_room(multiplayer::kRefTime, referenceTime);
        set_room(multiplayer::kTeam1Score, int32_t{0});
        set_room(multiplayer::kTeam2Score, int32_t{0});
    } else {
        // The master may not have published its time yet. In that case fixed_update asks again on
        // each step until it is there.
        take_reference_time();
    }

    // Drawn once, so the drops of one client are evenly spaced, the first coming without delay.
    // Each client that gets here runs its own timer, not just the master.
    int n = Random::range(15, 70);
    invoke_repeating("zradlo", 0, static_cast<float>(n));
    // These names are resolved through the methods registered in describe, so a rename has to be
    // made in both places.
    invoke("Join", 2.2f);
}

void RoomMultiplayerMenu::take_reference_time() {
    if (auto t = room_reference_time()) {
        referenceTime = *t;
        has_reference_time_ = true;
    }
}

void RoomMultiplayerMenu::start() {
    if (!shell::keys::online()) return;
    auto* gc = RUzi::Skripty::GameController::Instance();
    ScenePrefabs* sp = gc ? gc->GetScenePrefabs() : nullptr;
    GameObject* hud = sp ? sp->GetUIRoot() : nullptr;
    // Any missing link in the chain leaves this null. Users of the HUD test it each time, and the
    // match goes on without it.
    uiRootControllerMP = hud ? hud->get_component<UIRootControllerMP>() : nullptr;
    if (!uiRootControllerMP) log::warning(describe_self() + ": no online HUD root; the match runs without a HUD");
    // Until this fires, fixed_update leaves the clock alone: the HUD shows 00:00 and the round
    // cannot end. The delay falls after the join at 2.2 s.
    invoke("EnableTimeCheck", 3);
}

// ---------------------------------------------------------------------------------------------
// Joining and spawning

void RoomMultiplayerMenu::Join() {
    // A creature that already exists is kept and just told of its team. Otherwise a new one is
    // spawned, in both cases for the first team.
    if (Player) SwapTeams(team_1.teamName);
    else SpawnPlayer(team_1.teamName);
    isPaused = false;
    // Objects without a handler for this message are fine, hence the option.
    game_object().send_message("PlayerJoinedTeam", std::string("battle"), SendOptions::DontRequireReceiver);
}

void RoomMultiplayerMenu::destroy_player() {
    GameObject* p = Player.get();
    // Calling this with no creature does nothing, so callers need not check first.
    if (!p) return;
    // Outside a room (after the round's disconnect) the copy is only here: it goes here.
    if (!room::in_room() || !room::destroy(*p)) eng::destroy(p);
    // Cleared so that Join takes the spawning path again and a second call finds nothing to
    // remove.
    Player = nullptr;
}

namespace {

// The spawn points: the children of the map's spawn-point holder; the holder itself when it has none.
std::vector<Ref<Transform>> spawn_points(const Component& self) {
    std::vector<Ref<Transform>> out;
    // The first object carrying the component decides and any later holder is ignored. The list
    // comes back empty just when no holder exists, which SpawnPlayer must allow for.
    for (GameObject* g : all_objects(true))
        if (g->get_component("SpawnController")) {
            for (Transform* c : g->transform().children()) out.emplace_back(c);
            if (out.empty()) {
                log::warning(self.describe_self() + ": the spawn-point holder has no points; spawning at the holder");
                out.emplace_back(&g->transform());
            }
            return out;
        }
    log::warning(self.describe_self() + ": the map has no spawn-point holder; spawning at the origin");
    return out;
}

// The object that moves can sit below the creature's root, so it is found by its character
// controller. Null means the creature has none.
GameObject* body_of(GameObject& creature) {
    if (auto* cc = creature.get_component_in_children<CharacterController>(true)) return &cc->game_object();
    return nullptr;
}

}  // namespace

void RoomMultiplayerMenu::SpawnPlayer(const std::string& teamName) {
    // The old creature goes before the new one is made, so this client never keeps two.
    destroy_player();
    if (GameObject* h = enableHelper.get()) h->set_active(true);
    // The team is published before the spawn is tried, so it stays set even when one of the checks
    // below gives up.
    set_mine(kTeamName, teamName);
    allSpawnPoints = spawn_points(*this);
    std::string nick = room::nickname();
    auto* gc = RUzi::Skripty::GameController::Instance();

    // The first team outside TDM plays the creature chosen by the player. Every other combination
    // uses the shared template and the team's own points.
    if (teamName == team_1.teamName && gameMode != "TDM") {
        int count = static_cast<int>(allSpawnPoints.size());
        // Drawn even when there are no points. The result is used further down only if count is
        // above zero.
        int e = Random::range(0, count);
        SkinManager::SetQuillonSkinProperty();
        int dino = shell::keys::selected_dino.get();
        // The index comes from stored settings and may not fit the list, so it is checked before
        // use. With 32 names, 0 to 31 pass and 32 is refused.
        if (dino < 0 || dino >= static_cast<int>(dinousi.size())) {
            log::warning(describe_self() + ": \"selectedDino\" " + std::to_string(dino) +
                         " names no networked creature; no spawn");
            return;
        }
        // Created at the origin first, because the part to be placed is the body, which can be
        // looked up only once the creature exists.
        GameObject* creature = room::instantiate(dinousi[static_cast<size_t>(dino)], Vec3{}, Quat::identity(), 0);
        if (!creature) {
            log::warning(describe_self() + ": the creature \"" + dinousi[static_cast<size_t>(dino)] + "\" was not created");
            return;
        }
        if (!creature->get_component("skriptnaMP"))
            log::warning(describe_self() + ": the creature \"" + creature->name() + "\" has no skriptnaMP");
        // Stored before the body is looked up, so that destroy_player can still remove the
        // creature if the lookup below fails.
        Player = creature;
        SkinManager::TryChangeSkin(creature);
        creature->set_name(nick);
        GameObject* body = body_of(*creature);
        if (!body) {
            log::warning(describe_self() + ": the creature has no character controller; nothing to hand over");
            return;
        }
        kocka = body;
        // With no points, or a point that has since gone, the creature stays where it was created.
        if (count > 0)
            if (Transform* point = allSpawnPoints[static_cast<size_t>(e)].get()) {
                body->transform().set_position(point->position());
                // Takes just the turn about the vertical axis, so a tilted point does not tilt the
                // creature: angles of (10, 90, 5) become (0, 90, 0).
                body->transform().set_local_euler_angles({0, point->local_euler_angles().y, 0});
            }
    } else {
        // Any name other than the first team's is treated as the second team here.
        AllTeams& team = teamName == team_1.teamName ? team_1 : team_2;
        GameObject* tmpl = playerPrefab.get();
        if (!tmpl) {
            log::warning(describe_self() + ": no player template for the team mode; no spawn");
            return;
        }
        Vec3 pos;
        Quat rot = Quat::identity();
        // With no usable point, the creature appears at the default position without rotation.
        if (!team.spawnPoints.empty())
            if (Transform* p = team.spawnPoints[static_cast<size_t>(
                                   Random::range(0, static_cast<int>(team.spawnPoints.size())))].get()) {
                pos = p->position();
                rot = p->rotation();
            }
        // The template is passed by name, not by reference, so the room must know a networked
        // object of that name.
        GameObject* creature = room::instantiate(tmpl->name(), pos, rot, 0);
        if (!creature) return;
        Player = creature;
        creature->set_name(nick);
        kocka = body_of(*creature);
        if (!kocka) return;
    }
    // Reached only with a body in hand. The early returns above leave the scene's camera as it
    // was, so a failed spawn does not take away the view.
    if (GameObject* cam = roomCamera.get()) cam->set_active(false);
    // The game controller is given the body, not the creature's root, since the two can be
    // different objects.
    if (gc) gc->SetPlayer(kocka.get());
}

void RoomMultiplayerMenu::SwapTeams(const std::string& teamName) {
    // The property tells the other clients and the message tells the local creature. Nothing is
    // respawned, so it stays where it is.
    set_mine(kTeamName, teamName);
    if (GameObject* p = Player.get()) p->send_message("SwapTeams");
}

void RoomMultiplayerMenu::zradlo() {
    if (bodyNaZradlo.empty()) {
        log::warning(describe_self() + ": no food points; no food drops");
        // Stops the repeating timer, otherwise the same warning would come back with every
        // interval.
        cancel_invoke("zradlo");
        return;
    }
    Transform* point = bodyNaZradlo[static_cast<size_t>(Random::range(0, static_cast<int>(bodyNaZradlo.size())))].get();
    if (!point) return;
    float a = static_cast<float>(Random::range(-1, 1)), b = static_cast<float>(Random::range(-1, 1));
    // Instantiated through the room so that other clients get the food too, and 1.5 units above
    // the point.
    room::instantiate(std::string(multiplayer::kFoodTemplate), point->position() + Vec3{a, 1.5f, b}, Quat::identity(), 0);
}

void RoomMultiplayerMenu::DestroyZradlo(GameObject* obj) {
    if (!obj) return;
    room::RoomView* v = room::RoomView::get(*obj);
    // Food without a room view is treated like another client's: it is hidden here and not
    // destroyed.
    if (v && v->is_mine()) {
        room::destroy(*obj);
        return;
    }
    // Another client's food: its owner removes it for everyone; here it is gone at once, so the
    // creature does not eat it again and again until then.
    obj->set_active(false);
}

void RoomMultiplayerMenu::DestroyDum(GameObject* obj) {
    room::RoomView* v = room::RoomView::get(*this);
    room::RoomView* target = obj ? room::RoomView::get(*obj) : nullptr;
    // Two views are needed: this object's carries the call, and the target's supplies the id by
    // which other clients find their copy.
    if (!v || !target) {
        log::warning(describe_self() + ": DestroyDum needs a networked object and the controller's view");
        return;
    }
    // Buffered, so players who join later get the call as well and do not keep an object the
    // others have removed.
    v->rpc("networkDestroy", room::Target::AllBuffered, {target->id()});
}

void RoomMultiplayerMenu::networkDestroy(GameObject* obj) {
    // Null when a client has no object for the id, for instance because it is already gone there.
    if (obj) eng::destroy(obj);
}

// ---------------------------------------------------------------------------------------------
// Each frame

void RoomMultiplayerMenu::update() {
    if (!shell::keys::online()) return;
    if (input::get_key_down("Tab")) isPaused = !isPaused;
    if (input::get_key_down("P")) {
        bool was = screen::full_screen();
        screen::set_full_screen(!was);
        if (was) {
            if (resolutionIndex >= 0 && resolutionIndex < static_cast<int>(resolutions.size())) {
                const Resolution& r = resolutions[static_cast<size_t>(resolutionIndex)];
                screen::set_resolution(r.width, r.height, true);
            } else {
                log::warning(describe_self() + ": no screen resolutions to go back to");
            }
        }
    }
    // Set again each frame from the pause flag, so a change made elsewhere, as in SpawnPlayer,
    // lasts only until the next update.
    if (GameObject* h = enableHelper.get()) h->set_active(!isPaused);

    float now = static_cast<float>(Time::time());
    // Stops a pile-up after a long gap. With a rate of 5, a next time of 0 and now at 12, the loop
    // would write three times. Moving the next time to just before now leaves one write.
    if (now - updateRate > nextUpdateTime) nextUpdateTime = now - Time::delta_time();
    // Relies on updateRate being above zero, since the loop ends only when the next time has
    // caught up. The timer also advances outside a room, where nothing is written.
    while (nextUpdateTime < now) {
        if (room::in_room()) set_mine(multiplayer::kPing, int32_t{room::ping()});
        nextUpdateTime += updateRate;
    }
    if (UIRootControllerMP* hud = uiRootControllerMP.get()) hud->SetCountDown(format_clock(currentRoundTime));
}

void RoomMultiplayerMenu::fixed_update() {
    if (!shell::keys::online()) return;
    // Sorting is limited to when the order is wanted: in DM on each step, so the leader is known
    // at the end, and in other modes while paused. Otherwise leadingPlayer keeps its last value.
    if (isPaused || gameMode == "DM") {
        allPlayers = multiplayer::sorted_by_kills(room::players());
        if (!allPlayers.empty()) leadingPlayer = room::nick_of(allPlayers.front());
    }
    if (canCheckTime && set_up_) {
        if (!has_reference_time_) take_reference_time();
        if (has_reference_time_) {
            // Start plus duration minus the present: a start of 1000, a duration of 300 and a
            // server time of 1100 leave 200 seconds. Using the server's time makes the clients
            // agree without counting down themselves.
            float left = referenceTime - static_cast<float>(room::server_time()) + static_cast<float>(roundDuration);
            if (left > 0) {
                currentRoundTime = left;
            } else {
                currentRoundTime = 0;
                // Time stays at zero for many steps, so this flag lets just the first of them
                // start the ending. Restart clears it.
                if (!roundEnded) {
                    start_routine(RoundEnd());
                    isPaused = false;
                    roundEnded = true;
                }
            }
        }
    }
    if (room::in_room()) {
        const room::Props& p = room::room_props();
        // A missing score leaves the last known value in place, and so does being outside a room,
        // so RoundEnd still has numbers to compare.
        if (auto s = room::get<int32_t>(p, key(multiplayer::kTeam1Score))) team1Score = *s;
        if (auto s = room::get<int32_t>(p, key(multiplayer::kTeam2Score))) team2Score = *s;
    }
}

// ---------------------------------------------------------------------------------------------
// The round's end

Routine RoomMultiplayerMenu::RoundEnd() {
    // Read again from the room when it is there, otherwise the mode taken at waking is kept.
    if (auto m = room::get<std::string>(room::room_props(), key(multiplayer::kGameMode))) gameMode = *m;
    std::string text;
    if (gameMode == "TDM") {
        if (team1Score == team2Score) text = "Draw... Restarting";
        else if (team1Score > team2Score) text = team_1.teamName + " Won... Restarting";
        else text = team_2.teamName + " Won... Restarting";
    } else {
        text = leadingPlayer + " is Winner... Restarting";
    }
    finalText = text;
    if (UIRootControllerMP* hud = uiRootControllerMP.get()) hud->OnRoundEnded(text);
    else log::info("round ended: " + text);
    // Leaves the result on screen for five seconds before the restart begins.
    co_await seconds(5);
    start_routine(Restart());
}

Routine RoomMultiplayerMenu::Restart() {
    room::disconnect();
    set_mine(kKills, int32_t{0});
    set_mine(kDeaths, int32_t{0});
    if (room::is_master_client()) {
        referenceTime = static_cast<float>(room::server_time());
        set_room(multiplayer::kRefTime, referenceTime);
        set_room(multiplayer::kTeam1Score, int32_t{0});
        set_room(multiplayer::kTeam2Score, int32_t{0});
    } else {
        float old = referenceTime;
        // Any of three things ends the wait: the room is left, the start time is gone, or it
        // differs from the old one. Without the first two, a client whose room has vanished would
        // wait forever.
        co_await until([old] {
            auto t = room_reference_time();
            return !room::in_room() || !t || std::fabs(*t - old) > 1e-4f;
        });
        if (auto t = room_reference_time()) referenceTime = *t;
    }
    destroy_player();
    co_await seconds(0.2);
    const room::Props* mine = room::props_of(room::local_player());
    auto team = mine ? room::get<std::string>(*mine, key(kTeamName)) : std::nullopt;
    // Spectators had no creature in play, so they are not given one. The others come back under
    // the team their own properties still name.
    if (team && *team != "Spectators") SpawnPlayer(*team);
    roundEnded = false;
}

// ---------------------------------------------------------------------------------------------
// Leaving

void RoomMultiplayerMenu::LeaveRoom() {
    if (!room::connected()) return;
    set_mine(kTeamName, std::string("Spectators"));
    room::disconnect();
}

void RoomMultiplayerMenu::OnLeftRoom() {
    // The creature is removed before the scene's camera is switched back on and the menu load
    // begins.
    destroy_player();
    OnDisconnectedFromQuillon();
}

void RoomMultiplayerMenu::OnDisconnectedFromQuillon() {
    // Incoming messages are held back while the scene is being replaced. Waking in the next online
    // map turns the queue on again.
    room::set_message_queue(false);
    log::info(describe_self() + ": out of the room; back to the menu");
    isPaused = false;
    if (GameObject* cam = roomCamera.get()) cam->set_active(true);
    start_routine(LoadMenu());
}

Routine RoomMultiplayerMenu::LoadMenu() {
    room::set_message_queue(false);
    co_await seconds(1);
    // The stored flag chooses between two menu scenes: 1 loads the first, any other value the
    // second.
    auto load = scenes::load_async(shell::keys::amazon.get() == 1 ? "Menu_amazon" : "menu");
    if (load) co_await load;
    log::info("Loading complete");
}

void RoomMultiplayerMenu::describe(TypeBuilder<RoomMultiplayerMenu>& t) {
    t.name("RoomMultiplayerMenu")
        .field("playerPrefab", &RoomMultiplayerMenu::playerPrefab)
        .field("roomCamera", &RoomMultiplayerMenu::roomCamera)
        .field("team_1", &RoomMultiplayerMenu::team_1)
        .field("team_2", &RoomMultiplayerMenu::team_2)
        .field("updateRate", &RoomMultiplayerMenu::updateRate)
        .field("bodyNaZradlo", &RoomMultiplayerMenu::bodyNaZradlo)
        .method("Join", &RoomMultiplayerMenu::Join)
        .method("zradlo", &RoomMultiplayerMenu::zradlo)
        .method("EnableTimeCheck", &RoomMultiplayerMenu::EnableTimeCheck)
        .method("DestroyZradlo", &RoomMultiplayerMenu::DestroyZradlo)
        .method("pausezovat", &RoomMultiplayerMenu::pausezovat)
        .method("LeaveRoom", &RoomMultiplayerMenu::LeaveRoom)
        .method("DestroyDum", &RoomMultiplayerMenu::DestroyDum)
        .method("OnLeftRoom", &RoomMultiplayerMenu::OnLeftRoom)
        .method("OnDisconnectedFromQuillon", &RoomMultiplayerMenu::OnDisconnectedFromQuillon);
    // The name must match the text DestroyDum sends, or the call finds no handler.
    room::handler(t, "networkDestroy", &RoomMultiplayerMenu::networkDestroy);
}
