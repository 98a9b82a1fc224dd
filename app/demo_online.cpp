// `dino demo online`: a room server and two players as real processes on loopback. First leg: through
// the menus into the same city. Second leg: a short team round of the shooter template in "SP2". Prints
// one timeline of what each of them said and where the screenshots are.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/runner.h"
#include "platform/scenes.h"

namespace dino {

namespace {

// Both players go the way a new player does: the main menu's online button, the name window, a map,
// the lobby; Ann creates a city, Bob (another species) joins it from the list and follows her into the
// map. Ann walks from her spawn point into the block 39 and smashes it: it falls for Bob too, and her
// score reaches both scoreboards. Both leave by the HUD's pause screen. `{shots}` is the folder the
// screenshots go to.
const char* kAnn = R"script(until scene menu within 20
click /MenuUI/MainPanelHolder/MainPanel/Online
wait 0.2
type /MenuUI/NameWindow/NameCanvas/Cover/Name "Ann"
screenshot {shots}/ann-name-window.png
click /MenuUI/NameWindow/NameCanvas/Cover/Ok
say "named herself Ann in the name window"
wait 2.2
click "/MenuUI/Start/MapChoice/Maps 1/Mapa3"
until room state in_lobby within 10
until gui "CREATE CITY" within 5
screenshot {shots}/ann-lobby.png
say "picked map 3: in the lobby, no city listed yet"
gui "CREATE CITY"
until scene "Hra 3" within 20
expect room master Ann
expect room prop MapName == "Hra 3"
expect room prop RoundDuration == 300
expect room prop GameMode == "DM"
say "created a city for 4 players (MapName Hra 3, RoundDuration 300, GameMode DM) and loaded Hra 3"
until room players == 2 within 40
until exists "/ankylo(Clone)/ankylosaurus" within 10
say "sees Bob arrive: 2 players, his ankylosaurus in the street"
axis QvxJoystickHorizontal -1
wait 3.4
axis QvxJoystickHorizontal 0
axis QvxJoystickVertical 1
wait 6
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
axis QvxJoystickVertical 0
until log "building collapsed: Block 39" within 10
say "saw destroyed: the building Block 39 (her own smashing)"
until player local Kills > 0 within 10
wait 1
screenshot {shots}/ann-hud.png
room dump
wait 4
click "/UIRootMP(Clone)/PauseButton"
click "/UIRootMP(Clone)/PauseScreen/Leave"
until scene menu within 10
say "left by the HUD: back in the menu"
wait 0.5
)script";

const char* kBob = R"script(until scene menu within 20
pref selectedDino 1
click /MenuUI/MainPanelHolder/MainPanel/Online
wait 0.2
type /MenuUI/NameWindow/NameCanvas/Cover/Name "Bob"
click /MenuUI/NameWindow/NameCanvas/Cover/Ok
wait 2.2
click "/MenuUI/Start/MapChoice/Maps 1/Mapa1"
until room state in_lobby within 10
say "named himself Bob, picked map 1, waits in the lobby"
until gui "JOIN" within 20
screenshot {shots}/bob-lobby.png
say "sees Ann's city in the list"
gui "JOIN"
until scene "Hra 3" within 20
expect room master Ann
expect room players == 2
say "joined Ann's city and followed her into Hra 3"
until exists "/carno(Clone)/carnotaurus" within 10
say "sees Ann's carnotaurus"
until missing "/City/Block 39" within 90
say "saw destroyed: the building Block 39 (Ann's smashing)"
until player Ann Kills > 0 within 10
until text "/UIRootMP(Clone)/Leader/LeadingPlayer" "Ann" within 3
say "his scoreboard puts Ann first"
wait 1
screenshot {shots}/bob-hud.png
room dump
wait 6
click "/UIRootMP(Clone)/PauseButton"
click "/UIRootMP(Clone)/PauseScreen/Leave"
until scene menu within 10
say "left by the HUD: back in the menu"
wait 0.5
)script";

// The team round: Ann creates a team room for 4 on "MILITARY BASE" in the shooter's lobby, Bob joins it
// from the list; both play for "TEAM A" in "SP2" and print what their screens draw (the kill feed and the
// team mate's name label). Bob leaves first, so Ann's feed names him; then Ann leaves.
const char* kAnnTeam = R"script(pref PlayerName "Ann"
load ShooterLobby
until room state in_lobby within 15
until gui "CREATE ROOM" within 5
say "in the shooter lobby"
gui "CREATE ROOM"
until gui "MILITARY BASE" within 5
gui "4"
gui "MILITARY BASE"
wait 0.1
gui "CONTINUE"
until scene SP2 within 20
expect room master Ann
expect room prop MapName == "MILITARY BASE"
expect room prop GameMode == "TDM"
until player Ann TeamName == "TEAM A" within 10
say "created a team room for 4 on MILITARY BASE (GameMode TDM) and plays in SP2 for TEAM A"
until room players == 2 within 40
until player Bob TeamName == "TEAM A" within 20
wait 1.5
say "Bob is in TEAM A too; her screen draws:"
dump gui
screenshot {shots}/ann-sp2.png
until drawn "left" within 30
say "Bob has gone; her screen draws:"
dump gui
room leave
until scene menu within 10
say "left the room: back in the menu"
wait 0.5
)script";

const char* kBobTeam = R"script(pref PlayerName "Bob"
load ShooterLobby
until room state in_lobby within 15
until gui "JOIN ROOM" within 20
expect drawn "MILITARY BASE"
expect drawn "1/4"
say "sees Ann's room in the list: MILITARY BASE, 1/4"
gui "JOIN ROOM"
until scene SP2 within 20
until player Bob TeamName == "TEAM A" within 10
expect player Ann TeamName == "TEAM A"
say "joined Ann's room and plays in SP2 for TEAM A"
until drawn "Ann" within 20
wait 1.5
say "his screen draws:"
dump gui
screenshot {shots}/bob-sp2.png
wait 1
room leave
until scene menu within 10
say "left the room: back in the menu"
wait 0.5
)script";

// The third leg: three players at one table of the lobby test scene, which holds the table lobby's
// panels without the city lobby, so a room made there keeps its members in the room panel. `{lobby}`,
// `{list}`, `{input}`, `{history}` and `{table}` stand for the table lobby's objects (see kPlaces).
const char* kAnnTable = R"script(until scene menu within 20
room nick Ann
load LobbyTest
until room state in_lobby within 10
room create CHAT1 4 3000
until room state in_room within 5
room share
send {lobby} ShowRoomPanel
say "made the table CHAT1 and waits in its room panel"
until text {list} "Cid" within 60
say "her member list (her own name in the master's colour):"
print {list}
until shown "Cid : hello all" within 60
say "her chat:"
print {history}
screenshot {shots}/ann-table-room.png
wait 1
)script";

const char* kBobTable = R"script(until scene menu within 20
room nick Bob
load LobbyTest
until room state in_lobby within 10
until room listed CHAT1 within 20
until exists {table} within 5
say "sees the table CHAT1 in the list"
click {table}
until room state in_room within 10
send {lobby} ShowRoomPanel
say "sat down at CHAT1"
until text {list} "Cid" within 60
key Return
type {input} "hi <b>x</b>"
key Return
say "sent: hi <b>x</b>"
until shown "Cid : hello all" within 60
wait 1
)script";

const char* kCidTable = R"script(until scene menu within 20
room nick Cid
load LobbyTest
until room state in_lobby within 10
until room listed CHAT1 within 20
until text {table_slogan} "02/04" within 20
wait 0.5
say "sees CHAT1 with two of four seats taken:"
print {table_slogan}
screenshot {shots}/cid-tables.png
click {table}
until room state in_room within 10
send {lobby} ShowRoomPanel
until shown "Bob : hi <b>x</b>" within 60
say "his member list:"
print {list}
key Return
type {input} "hello all"
key Return
until shown "Cid : hello all" within 10
say "his chat, markup shown as typed:"
print {history}
wait 1
)script";

// The objects the table leg's scripts name, by the place-holders they write for them.
const std::pair<const char*, const char*> kPlaces[] = {
    {"{lobby}", "/Lobby/TableLobby"},
    {"{list}", "/Lobby/TableLobby/RoomPanel/Members/ListMemberText"},
    {"{input}", "/Lobby/TableLobby/RoomPanel/Chat/TextSend"},
    {"{history}", "/Lobby/TableLobby/RoomPanel/Chat/ChatScroll/Viewport/Content/TextChat"},
    {"{table}", "\"/Lobby/TableLobby/TablePanel/PositBtnRoom/btnRoom(Clone)\""},
    {"{table_slogan}", "/Lobby/TableLobby/TablePanel/PositBtnRoom/btnRoom(Clone)/Slogan"},
};

void replace_all(std::string& script, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = script.find(from, at)) != std::string::npos; at += to.size()) script.replace(at, from.size(), to);
}

// The script as a player runs it: `{shots}` is the screenshot folder, the rest are kPlaces.
std::string filled(std::string script, const std::string& shots) {
    replace_all(script, "{shots}", shots);
    for (const auto& [from, to] : kPlaces) replace_all(script, from, to);
    return script;
}

struct Child {
    std::string name;
    pid_t pid = -1;
    int out = -1;
    std::string partial;
    bool done = false;
    int code = -1;
};

Child spawn(const std::string& name, const std::vector<std::string>& argv) {
    Child c;
    c.name = name;
    int fds[2];
    if (::pipe(fds) != 0) return c;
    c.pid = ::fork();
    if (c.pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    c.out = fds[0];
    return c;
}

// The room server and the players of each leg, with one timeline of their output.
class Demo {
public:
    struct Player {
        std::string name;    // shown in the timeline; also names its script and data folder
        std::string script;  // with {shots} for the screenshot folder
        std::vector<std::string> args;  // more runner options (a seed of its own, ...)
    };

    Demo(const RunOptions& o, std::filesystem::path dir, std::filesystem::path shots)
        : o_(o), self_(std::filesystem::read_symlink("/proc/self/exe").string()), dir_(std::move(dir)),
          shots_(std::move(shots)), start_(std::chrono::steady_clock::now()) {}

    bool start_server() {
        server_ = spawn("roomd", {self_, "roomd", "--port", "0"});
        auto deadline = stamp() + 10;
        while (port_.empty() && stamp() < deadline) pump(100);
        if (port_.empty()) {
            ::kill(server_.pid, SIGKILL);
            ::waitpid(server_.pid, nullptr, 0);
            return false;
        }
        return true;
    }

    // Runs the players of one leg side by side (each a fresh process with a fresh data folder), the
    // second one `stagger` seconds after the first; true when every one of them did what it set out to.
    bool leg(const std::string& title, const std::vector<Player>& players, double timeout, double stagger = 0) {
        std::printf("dino demo online: %s\n", title.c_str());
        std::fflush(stdout);
        ++legs_;
        std::vector<Child> kids;
        auto deadline = stamp() + timeout;
        for (const Player& p : players) {
            if (!kids.empty() && stagger > 0)
                for (auto until = stamp() + stagger; stamp() < until;) pump(50, &kids);
            std::string tag = std::to_string(legs_) + "-" + p.name;
            std::ofstream(dir_ / (tag + ".txt")) << filled(p.script, shots_.string());
            std::vector<std::string> argv = {self_, "--quiet", "--room", "127.0.0.1:" + port_, "--data-dir",
                                             (dir_ / ("data-" + tag)).string(), "--script", (dir_ / (tag + ".txt")).string()};
            argv.insert(argv.end(), p.args.begin(), p.args.end());
            if (!o_.assets.empty()) argv.insert(argv.begin() + 1, {"--assets", o_.assets.string()});
            kids.push_back(spawn(p.name, argv));
        }
        auto all_done = [&] {
            bool all = true;
            for (Child& c : kids) {
                int st = 0;
                if (!c.done && ::waitpid(c.pid, &st, WNOHANG) == c.pid) {
                    c.done = true;
                    c.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
                }
                all = all && c.done;
            }
            return all;
        };
        while (!all_done() && stamp() < deadline) pump(50, &kids);
        for (int i = 0; i < 5; ++i) pump(20, &kids);
        bool ok = true;
        for (Child& c : kids) {
            if (!c.done) {
                ::kill(c.pid, SIGKILL);
                ::waitpid(c.pid, nullptr, 0);
            }
            if (c.out >= 0) ::close(c.out);
            ok = ok && c.code == 0;
        }
        return ok;
    }

    void stop_server() {
        ::kill(server_.pid, SIGINT);
        int st = 0;
        for (int i = 0; i < 100 && ::waitpid(server_.pid, &st, WNOHANG) == 0; ++i) pump(20);
        pump(50);
        if (server_.out >= 0) ::close(server_.out);
    }

private:
    double stamp() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

    void line_of(Child& c, const std::string& line) {
        if (&c == &server_ && port_.empty() && line.rfind("listening on 127.0.0.1:", 0) == 0) port_ = line.substr(23);
        std::printf("[%6.2f s] %-5s %s\n", stamp(), c.name.c_str(), line.c_str());
        std::fflush(stdout);
    }

    // Prints what the server and the leg's players wrote, waiting up to `wait_ms` for some.
    void pump(int wait_ms, std::vector<Child>* kids = nullptr) {
        std::vector<Child*> all = {&server_};
        if (kids)
            for (Child& c : *kids) all.push_back(&c);
        std::vector<pollfd> fds;
        for (Child* c : all) fds.push_back({c->out, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), wait_ms) <= 0) return;
        for (size_t i = 0; i < all.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = ::read(all[i]->out, buf, sizeof buf);
            if (n <= 0) {
                ::close(all[i]->out);
                all[i]->out = -1;
                continue;
            }
            all[i]->partial.append(buf, static_cast<size_t>(n));
            size_t nl;
            while ((nl = all[i]->partial.find('\n')) != std::string::npos) {
                line_of(*all[i], all[i]->partial.substr(0, nl));
                all[i]->partial.erase(0, nl + 1);
            }
        }
    }

    const RunOptions& o_;
    std::string self_;
    std::filesystem::path dir_, shots_;
    std::chrono::steady_clock::time_point start_;
    Child server_;
    std::string port_;
    int legs_ = 0;
};

bool city_leg(Demo& d) {
    return d.leg("first leg, a city: Ann creates it from the menu, Bob joins from the list",
                 {{"Ann", kAnn, {}}, {"Bob", kBob, {}}}, 150);
}

bool team_round_leg(Demo& d) {
    // Seeds of their own, as two devices would have: they spawn at different points of the team.
    return d.leg("second leg, a team round in SP2 through the shooter's lobby",
                 {{"Ann", kAnnTeam, {"--seed", "11"}}, {"Bob", kBobTeam, {"--seed", "12"}}}, 90, 6);
}

bool table_leg(Demo& d) {
    return d.leg("third leg, a table of the lobby: Ann makes it, Bob and Cid sit down from its button and chat",
                 {{"Ann", kAnnTable, {}}, {"Bob", kBobTable, {}}, {"Cid", kCidTable, {}}}, 90, 2);
}

}  // namespace

int demo_online(const RunOptions& o) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("dino-demo-online-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path shots = o.data_dir.empty() ? eng::data_dir::get() : o.data_dir;
    fs::create_directories(shots);
    Demo demo(o, dir, shots);
    std::printf("dino demo online: a room server and two players on 127.0.0.1\n");
    std::fflush(stdout);
    if (!demo.start_server()) {
        std::fprintf(stderr, "the room server did not start\n");
        fs::remove_all(dir);
        return kBadInput;
    }
    bool city = city_leg(demo);
    bool team = team_round_leg(demo);
    bool table = table_leg(demo);
    demo.stop_server();
    int rc = city && team && table ? kOk : kExpectFailed;
    std::printf(rc == kOk ? "dino demo online: every player did what they set out to, in all three legs\n"
                          : "dino demo online: a player's check failed (see above)\n");
    std::printf("dino demo online: screenshots in %s:", shots.string().c_str());
    for (const char* f : {"ann-name-window.png", "ann-lobby.png", "bob-lobby.png", "ann-hud.png", "bob-hud.png",
                          "ann-sp2.png", "bob-sp2.png", "cid-tables.png", "ann-table-room.png"})
        if (fs::exists(shots / f)) std::printf(" %s", f);
    std::printf("\n");
    fs::remove_all(dir);
    return rc;
}

}  // namespace dino
