// The room server and scripted players as real processes on 127.0.0.1: create and join, properties,
// a killed master, versions kept apart, a hostile client cut off, and a lossy link.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/room/protocol.h"
#include "platform/room/transport.h"
#include "processes.h"
#include "run_dino.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using dino_test::Harness;
using dino_test::now_s;
using dino_test::Proc;

namespace {

// Ann sets her room and player properties before she says "A in room", and the test starts Bob
// only after that line. Bob therefore has to receive values that were set before he joined. The
// long wait at the end keeps her process alive until the test kills it.
const char* kAnn = R"(until scene menu within 20
room nick Ann
room connect 0.9
until room state in_lobby within 10
room create T1 4 5000
until room state in_room within 5
room setroom MapName Hra
room set TeamName "TEAM A"
expect room master Ann
say "A in room"
until room players == 2 within 30
say "A sees 2"
wait 120
)";

// Bob's second half begins when the player count falls to 1. Setting After and waiting to read it
// back shows that the room still accepts changes once its first master is gone.
const char* kBob = R"(until scene menu within 20
room nick Bob
room connect 0.9
until room listed T1 within 10
room join T1
until room state in_room within 5
until room players == 2 within 5
until room prop MapName == Hra within 5
until player Ann TeamName == "TEAM A" within 5
expect room master Ann
say "B sees 2"
until room players == 1 within 60
expect room master Bob
say "B master"
room setroom After 1
until room prop After == 1 within 5
expect room state in_room
say "B fine"
)";

// Cid connects with "v0.0.1" where the others use "0.9". The one-second wait comes before the
// notlisted check because a list that has not arrived yet would pass it too.
const char* kCid = R"(until scene menu within 20
room nick Cid
room connect v0.0.1
until room state in_lobby within 10
wait 1
expect room notlisted T1
say "C sees no T1"
room disconnect
wait 0.5
)";

// A client that speaks garbage: malformed, then oversized packets, until the server cuts it off.
bool hostile_client(int port) {
    // Returns true only when the link reports a disconnect. A link that never comes up, or one
    // still open after ten seconds, gives false.
    auto link = room::connect_enet("127.0.0.1", static_cast<uint16_t>(port));
    room::LinkEvent e;
    double end = now_s() + 10;
    bool up = false;
    // The fixed seed makes the junk bytes the same in each run.
    std::mt19937 rng(5);
    while (now_s() < end) {
        // Drains the waiting events before sending more, so a disconnect is noticed ahead of the
        // next round of junk.
        while (link->poll(e)) {
            if (e.kind == room::LinkEvent::Connected) up = true;
            if (e.kind == room::LinkEvent::Disconnected) return true;
        }
        if (up) {
            // The length is 1 to 40 bytes: a remainder of 0 still gives one byte, so junk[0] below
            // exists.
            std::vector<uint8_t> junk(1 + rng() % 40);
            for (auto& b : junk) b = static_cast<uint8_t>(rng());
            // With the right version in the first byte, the packet cannot be turned down for its
            // version alone; the random bytes after it have to be dealt with.
            junk[0] = room::kProtocolVersion;
            link->send(junk, true);
            link->send(std::vector<uint8_t>(6000, 0x41), true);
        }
        // The pause limits the flood to about 50 rounds a second, at most some 500 before the
        // deadline.
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

}  // namespace

TEST(RoomProcesses, CreateJoinPropertiesKilledMasterVersionsAndAHostileClient) {
    Harness h;
    // The server has to run first, as the players started below connect to it.
    h.start_server();
    auto a = h.player("a", kAnn);
    ASSERT_TRUE(a->wait_line("A in room", 30)) << a->text();
    auto b = h.player("b", kBob);
    // 1. B sees T1, joins; both count 2; A's room property reaches B; A is master.
    ASSERT_TRUE(b->wait_line("B sees 2", 30)) << b->text();
    ASSERT_TRUE(a->wait_line("A sees 2", 10)) << a->text();
    // 3. C, on another game version, does not see T1; a raw client sending garbage is cut off while A and B go on.
    auto c = h.player("c", kCid);
    // Cid and the hostile client run while Bob is in his 60-second wait for the count to fall to
    // 1, so these steps have to finish within that time.
    EXPECT_EQ(c->wait_exit(40), 0) << c->text();
    EXPECT_TRUE(hostile_client(h.port));
    // Waiting for the count here, before Ann is killed, ties the one offender to the hostile
    // client and not to the killed player.
    ASSERT_TRUE(h.server->wait_line("offenders 1", 5)) << h.server->text();
    // 2. kill -9 A: B counts 1 within 8 s and is master.
    double killed = now_s();
    // SIGKILL cannot be caught, so Ann's client sends no goodbye and the server has to find out by
    // itself that she is gone.
    a->kill_now(SIGKILL);
    a->wait_exit(5);
    ASSERT_TRUE(b->wait_line("B master", 20)) << b->text();
    EXPECT_LT(now_s() - killed, 8.0) << "the killed player's place outlived its time-to-live";
    EXPECT_EQ(b->wait_exit(20), 0) << b->text();
    // Unlike SIGKILL, SIGTERM can be handled: the server is expected to print its closing lines
    // and exit with 0.
    h.server->kill_now(SIGTERM);
    EXPECT_EQ(h.server->wait_exit(10), 0);
    std::string stats = h.server->text();
    EXPECT_NE(stats.find("stopped"), std::string::npos);
    // Takes the text from the last "stats:" on, so that figures printed earlier in the run do not
    // count.
    std::string last = stats.substr(stats.rfind("stats:"));
    EXPECT_NE(last.find("offenders 1"), std::string::npos) << last;
    // The hostile client sends both kinds of bad packet in each round, so either reason is
    // accepted.
    EXPECT_TRUE(last.find("malformed packet") != std::string::npos || last.find("oversized packet") != std::string::npos) << last;
}

namespace {

// A UDP relay between one client and the server that drops a share of datagrams both ways.
class LossyRelay {
public:
    // The client talks to front_, and back_ talks to the server. back_ is never bound here; the
    // system gives it a port at its first send, and the server's answers come back to that port.
    LossyRelay(int server_port, double loss) : loss_(loss) {
        front_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        back_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, which getsockname then reads back for port().
        a.sin_port = 0;
        ::bind(front_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(front_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
        server_.sin_family = AF_INET;
        server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server_.sin_port = htons(static_cast<uint16_t>(server_port));
        // The thread starts last because run() uses the sockets and server_ set up above.
        thread_ = std::thread([this] { run(); });
    }
    ~LossyRelay() {
        // The order matters: raise the flag, join, then close, so that run() never polls a closed
        // descriptor. Its 20 ms poll timeout keeps the join short.
        stop_ = true;
        thread_.join();
        ::close(front_);
        ::close(back_);
    }
    int port() const { return port_; }
    uint64_t dropped() const { return dropped_; }
    uint64_t passed() const { return passed_; }

private:
    void run() {
        // The fixed seed repeats the sequence of rolls, but which datagram meets which roll still
        // depends on arrival times.
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> u(0, 1);
        // Holds the address of the latest sender on front_. Answers go there, so one relay serves
        // one client.
        sockaddr_in client{};
        bool have_client = false;
        // Larger than the biggest UDP payload, so no datagram is cut short.
        std::vector<uint8_t> buf(65536);
        while (!stop_) {
            pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
            // A timeout or an error goes back to the loop head, where stop_ is tested even when no
            // traffic arrives.
            if (::poll(fds, 2, 20) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                // recvfrom overwrites the length, so it is set anew for each datagram.
                socklen_t n = sizeof client;
                ssize_t k = ::recvfrom(front_, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&client), &n);
                have_client = true;
                if (k > 0) forward(back_, buf.data(), static_cast<size_t>(k), server_, u(rng));
            }
            if (fds[1].revents & POLLIN) {
                ssize_t k = ::recv(back_, buf.data(), buf.size(), 0);
                // Until a client has sent something there is no address to answer to, and the
                // datagram is discarded without being counted.
                if (k > 0 && have_client) forward(front_, buf.data(), static_cast<size_t>(k), client, u(rng));
            }
        }
    }
    void forward(int fd, const uint8_t* p, size_t n, const sockaddr_in& to, double roll) {
        // The roll lies in [0, 1). With a loss of 0.2, a roll of 0.13 drops the datagram and a
        // roll of 0.2 lets it pass; a loss of 0 drops nothing.
        if (roll < loss_) {
            ++dropped_;
            return;
        }
        ++passed_;
        ::sendto(fd, p, n, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    double loss_;
    int front_ = -1, back_ = -1, port_ = 0;
    sockaddr_in server_{};
    // Atomic because the test's thread sets the flag and reads the counters while the relay's
    // thread is running.
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> dropped_{0}, passed_{0};
    std::thread thread_;
};

// Ready is set after everything else and works as the end mark of what Bob must receive on
// joining. The second Shake is sent only once he is in the room, so his list mixes stored calls
// with a live one.
const char* kHost4 = R"(until scene menu within 20
room nick Ann
room connect 0.9
until room state in_lobby within 10
room create T4 4 5000
until room state in_room within 5
room setroom P1 1
room setroom P2 2
room setroom P3 3
room instantiate CatMeal 0 1 0
room rpc Shake buffered
room rpc HitDestroy buffered
room rpc KillMP buffered
room rpc autoMP buffered
room setroom Ready 1
until room prop Ready == 1 within 5
say "A4 ready"
until room players == 2 within 60
room rpc Shake buffered
say "A4 sees 2"
wait 120
)";

// After Ready arrives, P1 to P3 are checked at once with expect, not waited for: had Ready
// overtaken them, this would fail. The calls must match as a whole list, four from before the join
// and then the fifth.
const char* kLossy4 = R"(until scene menu within 20
room nick Bob
room connect 0.9
until room listed T4 within 30
room join T4
until room state in_room within 30
until room prop Ready == 1 within 30
expect room prop P1 == 1
expect room prop P2 == 2
expect room prop P3 == 3
until room calls == Shake,HitDestroy,KillMP,autoMP,Shake within 30
say "B4 in order"
)";

}  // namespace

TEST(RoomProcesses, BehindARelayDroppingAFifthOfDatagramsPropertiesAndBufferedCallsArriveInOrder) {
    Harness h;
    h.start_server();
    // Ann connects to the server directly; only Bob is given the relay's port, so the losses hit
    // his link alone.
    auto a = h.player("a4", kHost4);
    ASSERT_TRUE(a->wait_line("A4 ready", 30)) << a->text();
    LossyRelay relay(h.port, 0.2);
    auto b = h.player("b4", kLossy4, relay.port());
    EXPECT_EQ(b->wait_exit(90), 0) << b->text();
    EXPECT_NE(b->text().find("B4 in order"), std::string::npos) << b->text() << a->text();
    // Without a single dropped datagram the run would say nothing about loss, so that case fails
    // too.
    EXPECT_GT(relay.dropped(), 0u);
}

// Then a team round of the shooter template: both in "SP2" for "TEAM A", each screen showing the feed
// and the other's name over the head (a row of its own), Bob's leaving named in Ann's feed. Last, three
// players at one table of the lobby test scene: the table's seats, the member list and the chat.
TEST(RoomProcesses, TheOnlineDemoPlaysTheCityATeamRoundInSpTwoAndATableWithChat) {
    // The folder is passed as the data folder, and the pictures checked at the end are looked for
    // directly inside it.
    fs::path shots = dino_test::fresh_dir("demo-online");
    dino_test::RunResult r =
        dino_test::run_command(std::string(DINO_BINARY) + " --data-dir " + shots.string() + " demo online");
    EXPECT_EQ(r.code, 0) << r.out;
    // Each text is searched for in the whole output, so this checks that the lines are present,
    // not their order.
    for (const char* line :
         {"roomd listening on 127.0.0.1:", "Ann   created a city for 4 players (MapName Hra 3, RoundDuration 300, GameMode DM)",
          "Bob   sees Ann's city in the list", "Bob   joined Ann's city and followed her into Hra 3",
          "Ann   sees Bob arrive: 2 players", "Bob   saw destroyed: the building Block 39 (Ann's smashing)",
          "Bob   his scoreboard puts Ann first", "Ann   room CITY  ", "Bob   left by the HUD: back in the menu",
          "Ann   left by the HUD: back in the menu",
          "Ann   created a team room for 4 on MILITARY BASE (GameMode TDM) and plays in SP2 for TEAM A",
          "Bob   sees Ann's room in the list: MILITARY BASE, 1/4", "Bob   joined Ann's room and plays in SP2 for TEAM A",
          ": Ann  connected\n", ": Bob  joined battle\n", ": Bob\n", ": Ann\n", ": Bob  left\n",
          "Bob   left the room: back in the menu", "Ann   left the room: back in the menu",
          "Cid   sees CHAT1 with two of four seats taken:", "Slogan: Players: 02/04\n",
          "ListMemberText: Ann | Bob | Cid\n", "TextChat: New connection Bob | New connection Cid | Bob : hi <b>x</b> | Cid : hello all\n",
          "every player did what they set out to, in all three legs"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    for (const char* f : {"ann-name-window.png", "ann-lobby.png", "bob-lobby.png", "ann-hud.png", "bob-hud.png",
                          "ann-sp2.png", "bob-sp2.png", "cid-tables.png", "ann-table-room.png"})
        EXPECT_TRUE(fs::exists(shots / f)) << f;
    fs::remove_all(shots);
}

// Kittens in the playground: each player sees the other's kitten move, and A's kitten running into
// the ball raises A's "Kills" on B's client.
const char* kKittenAnn = R"(until scene menu within 20
load Playground
until scene Playground within 10
room nick Ann
room connect 0.9
until room state in_lobby within 10
room create PLAY 4 5000
until room state in_room within 5
room set Kills 0
room instantiate Kitten -4 0 0
say "A kitten"
until room players == 2 within 30
until room object Bob near 4 0 0 0.5 within 10
until room object Bob near 4 0 -3 0.5 within 10
say "A saw B move"
room move 1 0 1
wait 0.5
room move 1.5 0 1.5
wait 0.2
room move 1.8 0 1.8
wait 0.2
room move 2 0 2
until player local Kills >= 25 within 5
expect player local Kills <= 74
say "A scored"
wait 4
)";

// Ann stays at -4 0 0 until she has seen Bob at both of his places, so his first check cannot miss
// her. Her last stop, 2 0 2, is the point he then waits for. His own Kills must still be 0 when
// hers reaches 25: the ball pays only the player who ran into it.
const char* kKittenBob = R"(until scene menu within 20
load Playground
until scene Playground within 10
room nick Bob
room connect 0.9
until room listed PLAY within 10
room join PLAY
until room state in_room within 5
room set Kills 0
room instantiate Kitten 4 0 0
until room object Ann near -4 0 0 0.5 within 10
room move 4 0 -3
until room object Ann near 2 0 2 0.6 within 15
say "B saw A move"
until player Ann Kills >= 25 within 15
expect player local Kills == 0
say "B saw A score"
)";

TEST(RoomProcesses, KittensInThePlaygroundSeeEachOtherAndTheBallPaysOnEveryClient) {
    Harness h;
    h.start_server();
    auto a = h.player("a", kKittenAnn);
    // Bob starts once Ann's kitten exists, so he has to be told of an object made before he
    // joined.
    ASSERT_TRUE(a->wait_line("A kitten", 30)) << a->text();
    auto b = h.player("b", kKittenBob);
    // Ann moves only after printing "A saw B move", so Bob's line implies hers and the next wait
    // can be short.
    ASSERT_TRUE(b->wait_line("B saw A move", 40)) << b->text() << a->text();
    ASSERT_TRUE(a->wait_line("A saw B move", 10)) << a->text();
    ASSERT_TRUE(a->wait_line("A scored", 15)) << a->text();
    ASSERT_TRUE(b->wait_line("B saw A score", 20)) << b->text();
    // Ann waits four seconds after scoring, which keeps her in the room while Bob reads her Kills.
    EXPECT_EQ(b->wait_exit(10), 0) << b->text();
    EXPECT_EQ(a->wait_exit(20), 0) << a->text();
}
