// Real processes for the acceptance tests: a child with its output in a file, and a room server
// with scripted players on 127.0.0.1, each player with a fresh data folder.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "run_dino.h"

namespace dino_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Seconds on the steady clock, so a change of the system time cannot move a deadline. Only
// differences between two calls mean anything.
inline double now_s() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A child process with its output in a file.
struct Proc {
    pid_t pid = -1;
    fs::path out;
    int status = -1;
    bool reaped = false;

    // Forks and runs argv[0], which must be a path because execv does not search PATH. The child's
    // standard output and error both go to `out`, emptied first. If the program cannot be run, the
    // child leaves with 127 through _exit, which skips the exit handlers it inherited from the
    // test program.
    static Proc start(const std::vector<std::string>& argv, fs::path out) {
        Proc p;
        p.out = out;
        p.pid = ::fork();
        if (p.pid == 0) {
            int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            std::vector<char*> args;
            for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        return p;
    }
    std::string text() const {
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Rereads the whole file about every 20 ms and looks for `line` anywhere in it, so text
    // printed before the call counts too.
    bool wait_line(const std::string& line, double seconds) const {
        double end = now_s() + seconds;
        while (now_s() < end) {
            if (text().find(line) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    // Returns the exit code, -1 if the child has not ended by the deadline, or -2 if a signal
    // ended it. Once the child is reaped, later calls answer from the saved status.
    int wait_exit(double seconds) {
        double end = now_s() + seconds;
        while (!reaped && now_s() < end) {
            if (::waitpid(pid, &status, WNOHANG) == pid) reaped = true;
            else std::this_thread::sleep_for(20ms);
        }
        if (!reaped) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    void kill_now(int sig = SIGKILL) {
        // kill() with a pid of -1 would signal every process it may, hence the first test. The
        // child is not reaped here; wait_exit() or the destructor does that.
        if (pid > 0 && !reaped) ::kill(pid, sig);
    }
    ~Proc() {
        if (pid > 0 && !reaped) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
    Proc() = default;
    // The source gives up its pid, or its destructor would kill the child that now belongs to the
    // new object.
    Proc(Proc&& o) noexcept : pid(o.pid), out(o.out), status(o.status), reaped(o.reaped) { o.pid = -1; }
};

struct Harness {
    fs::path dir = dino_test::fresh_dir("room");
    std::unique_ptr<Proc> server;
    int port = 0;

    void start_server() {
        // Port 0 lets the system pick a free port, and the number is then read from the line the
        // server prints.
        server = std::make_unique<Proc>(Proc::start({DINO_BINARY, "roomd", "--port", "0", "--stats", "1"}, dir / "roomd.out"));
        ASSERT_TRUE(server->wait_line("listening on 127.0.0.1:", 10)) << server->text();
        std::string t = server->text();
        port = std::stoi(t.substr(t.find("127.0.0.1:") + 10));
    }
    // `extra`: more options for the game (a random seed of its own, say).
    std::unique_ptr<Proc> player(const std::string& name, const std::string& script, int at_port = 0,
                                 const std::vector<std::string>& extra = {}) {
        // `name` also names the script, the data folder and the output file, so players of one
        // harness need different names.
        fs::path s = dir / (name + ".txt");
        std::ofstream(s) << script;
        std::string room = "127.0.0.1:" + std::to_string(at_port ? at_port : port);
        std::vector<std::string> argv = {DINO_BINARY, "--quiet", "--room", room, "--data-dir",
                                         (dir / ("data-" + name)).string(), "--script", s.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return std::make_unique<Proc>(Proc::start(argv, dir / (name + ".out")));
    }
    ~Harness() {
        // The server is stopped first because its output file is inside `dir`.
        server.reset();
        fs::remove_all(dir);
    }
};

}  // namespace dino_test
