// `dino demo online`: a room server and two players as real processes on loopback, going through the
// menus into the same city; prints one timeline of what each of them said and where the screenshots are.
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

std::string with_shots(std::string script, const std::string& shots) {
    for (size_t at; (at = script.find("{shots}")) != std::string::npos;) script.replace(at, 7, shots);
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

}  // namespace

int demo_online(const RunOptions& o) {
    namespace fs = std::filesystem;
    std::string self = fs::read_symlink("/proc/self/exe").string();
    fs::path dir = fs::temp_directory_path() / ("dino-demo-online-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path shots = o.data_dir.empty() ? eng::data_dir::get() : o.data_dir;
    fs::create_directories(shots);
    std::ofstream(dir / "ann.txt") << with_shots(kAnn, shots.string());
    std::ofstream(dir / "bob.txt") << with_shots(kBob, shots.string());
    auto start = std::chrono::steady_clock::now();
    auto stamp = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::vector<Child> kids;
    kids.push_back(spawn("roomd", {self, "roomd", "--port", "0"}));
    std::printf("dino demo online: a room server and two players on 127.0.0.1\n");
    std::fflush(stdout);
    std::string port;
    auto line_of = [&](Child& c, const std::string& line) {
        if (c.name == "roomd" && port.empty() && line.rfind("listening on 127.0.0.1:", 0) == 0) port = line.substr(23);
        std::printf("[%6.2f s] %-5s %s\n", stamp(), c.name.c_str(), line.c_str());
        std::fflush(stdout);
    };
    auto pump = [&](int wait_ms) {
        std::vector<pollfd> fds;
        for (auto& c : kids) fds.push_back({c.out, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), wait_ms) <= 0) return;
        for (size_t i = 0; i < kids.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = ::read(kids[i].out, buf, sizeof buf);
            if (n <= 0) {
                kids[i].out = -1;
                continue;
            }
            kids[i].partial.append(buf, static_cast<size_t>(n));
            size_t nl;
            while ((nl = kids[i].partial.find('\n')) != std::string::npos) {
                line_of(kids[i], kids[i].partial.substr(0, nl));
                kids[i].partial.erase(0, nl + 1);
            }
        }
    };
    auto deadline = stamp() + 10;
    while (port.empty() && stamp() < deadline) pump(100);
    if (port.empty()) {
        std::fprintf(stderr, "the room server did not start\n");
        ::kill(kids[0].pid, SIGKILL);
        return kBadInput;
    }
    std::string room = "127.0.0.1:" + port;
    auto player = [&](const std::string& name) {
        std::vector<std::string> argv = {self, "--quiet", "--room", room, "--data-dir", (dir / ("data-" + name)).string(),
                                         "--script", (dir / (name + ".txt")).string()};
        if (!o.assets.empty()) argv.insert(argv.begin() + 1, {"--assets", o.assets.string()});
        return spawn(name == "ann" ? "Ann" : "Bob", argv);
    };
    kids.push_back(player("ann"));
    kids.push_back(player("bob"));
    deadline = stamp() + 150;
    auto players_done = [&] {
        bool all = true;
        for (size_t i = 1; i < kids.size(); ++i) {
            Child& c = kids[i];
            if (!c.done) {
                int st = 0;
                if (::waitpid(c.pid, &st, WNOHANG) == c.pid) {
                    c.done = true;
                    c.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
                }
            }
            all = all && c.done;
        }
        return all;
    };
    while (!players_done() && stamp() < deadline) pump(50);
    for (int i = 0; i < 5; ++i) pump(20);
    ::kill(kids[0].pid, SIGINT);
    int st = 0;
    for (int i = 0; i < 100 && ::waitpid(kids[0].pid, &st, WNOHANG) == 0; ++i) pump(20);
    pump(50);
    int rc = kOk;
    for (size_t i = 1; i < kids.size(); ++i) {
        if (!kids[i].done) {
            ::kill(kids[i].pid, SIGKILL);
            ::waitpid(kids[i].pid, &st, 0);
        }
        if (kids[i].code != 0) rc = kExpectFailed;
    }
    std::printf(rc == kOk ? "dino demo online: both players did what they set out to\n"
                          : "dino demo online: a player's check failed (see above)\n");
    std::printf("dino demo online: screenshots in %s:", shots.string().c_str());
    for (const char* f : {"ann-name-window.png", "ann-lobby.png", "bob-lobby.png", "ann-hud.png", "bob-hud.png"})
        if (fs::exists(shots / f)) std::printf(" %s", f);
    std::printf("\n");
    fs::remove_all(dir);
    return rc;
}

}  // namespace dino
