/*
 * Runs the game binary through the shell and gathers its exit code and output. run_script() writes
 * the script into a fresh folder, builds the command line, hands it to run_command() and deletes
 * the folder again.
 */
#include "run_dino.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dino_test {

namespace fs = std::filesystem;

RunResult run_command(const std::string& command) {
    RunResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t k = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), k);
    // The output has been read to its end by now, so the child is not held up by a full pipe while
    // pclose waits for it.
    int st = pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string test_file(const std::string& name) {
    std::ifstream in(fs::path(DINO_TEST_DIR) / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int dumped_int(const std::string& out, const std::string& key) {
    // The newline ties the key to the start of a line, so "gold" does not match "oldgold = 5".
    std::string tag = "\n" + key + " = ";
    size_t at = out.find(tag);
    if (at == std::string::npos) return -1;
    return std::atoi(out.c_str() + at + tag.size());
}

fs::path fresh_dir(const std::string& label) {
    static int n = 0;
    fs::path dir = fs::temp_directory_path() / ("dino-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    // Clears what an earlier process with the same pid may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The parts are joined without quoting, so the shell splits `args` and `env` at spaces.
RunResult run_script(const std::string& script, const std::string& args, const std::string& env) {
    fs::path dir = fresh_dir("run");
    std::ofstream(dir / "s.txt") << script;
    std::string cmd = (env.empty() ? "" : "env " + env + " ") + DINO_BINARY + " --data-dir " + (dir / "data").string() +
                      " --script " + (dir / "s.txt").string() + (args.empty() ? "" : " " + args);
    RunResult r = run_command(cmd);
    fs::remove_all(dir);
    return r;
}

}  // namespace dino_test
