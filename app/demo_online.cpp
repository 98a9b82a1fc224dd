// `dino demo online`: a room server and two scripted players as real processes on loopback; prints
// one timeline of what each of them said.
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

namespace dino {

namespace {

const char* kAnn = R"(until scene menu within 20
room nick Ann
room connect 0.9
until room state in_lobby within 10
say "in the lobby of version 0.9"
room create T1 4 5000
until room state in_room within 5
expect room master Ann
say "created room T1 (4 players, places kept 5000 ms) and is its master"
room setroom MapName Hra
room set TeamName "TEAM A"
say "set the room's MapName to Hra and its own TeamName to TEAM A"
until room players == 2 within 30
say "sees Bob join: 2 players"
wait 1
room leave
until room state in_lobby within 5
say "left T1 and is back in the lobby"
room disconnect
wait 0.5
)";

const char* kBob = R"(until scene menu within 20
room nick Bob
room connect 0.9
until room listed T1 within 20
say "sees T1 in the lobby's list"
room join T1
until room state in_room within 5
until room prop MapName == Hra within 5
until player Ann TeamName == "TEAM A" within 5
expect room master Ann
say "joined T1: MapName is Hra, Ann's TeamName is TEAM A, Ann is master"
until room players == 1 within 10
expect room master Bob
say "Ann has gone: 1 player, Bob is master now"
room disconnect
wait 0.5
)";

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
    std::ofstream(dir / "ann.txt") << kAnn;
    std::ofstream(dir / "bob.txt") << kBob;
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
    deadline = stamp() + 90;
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
    fs::remove_all(dir);
    return rc;
}

}  // namespace dino
