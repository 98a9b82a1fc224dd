// The plain driver: runs a harness without libFuzzer, so every build (g++, the sanitizer build, CI) can
// replay the committed corpus and try a bounded number of seeded mutations of it.
//
//   fuzz_<name> [--runs N] [--seed S] [--max-len L] [--max-seconds T] [--timeout T] [FILE|DIR ...]
//
// Without FILE or DIR arguments it replays the harness's own corpus folder. The same seed and runs
// give the same inputs. An input that crashes, fails an oracle or runs past the timeout is written to
// "crash-<name>-<n>" in the current folder (or $DINO_FUZZ_ARTIFACTS), ready to be replayed as a FILE.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Weak symbols: the address is null when nothing linked in defines the function, so each use tests
// it first.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));

namespace {

using Input = std::vector<uint8_t>;
namespace fs = std::filesystem;

// What is running now, kept where a signal handler can write it out.
const uint8_t* g_current = nullptr;
// Set together with g_current by run_one. Both describe bytes owned by the vector being run, so
// they hold only during that call.
size_t g_size = 0;
// A fixed buffer that main fills before it installs the handlers, so a handler has no path to
// build and no memory to allocate.
char g_artifact[4096];

// Runs inside signal handlers and the sanitizer's death callback, so it keeps to plain system
// calls and avoids streams and allocation. One failure can reach it twice, for example through the
// terminate handler and then SIGABRT; the flag makes the second call return at once.
void save_current() {
    static bool saved = false;
    if (saved || !g_current) return;
    saved = true;
    int fd = ::open(g_artifact, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    size_t done = 0;
    // write may take only part of the data, so the loop goes on from where it stopped and gives up
    // on an error.
    while (done < g_size) {
        ssize_t n = ::write(fd, g_current + done, g_size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    const char msg[] = "fuzz: input saved to ";
    [[maybe_unused]] auto r1 = ::write(2, msg, sizeof msg - 1);
    [[maybe_unused]] auto r2 = ::write(2, g_artifact, std::strlen(g_artifact));
    [[maybe_unused]] auto r3 = ::write(2, "\n", 1);
}

void on_signal(int sig) {
    if (sig == SIGALRM) {
        const char msg[] = "fuzz: input ran past the timeout\n";
        [[maybe_unused]] auto r = ::write(2, msg, sizeof msg - 1);
    }
    // After saving, the default action is restored and the signal raised again, so the process
    // still dies of it and the caller sees a failure. A timeout ends as SIGABRT.
    save_current();
    ::signal(sig == SIGALRM ? SIGABRT : sig, SIG_DFL);
    ::raise(sig == SIGALRM ? SIGABRT : sig);
}

// False means the file could not be opened; an empty file is a valid, empty input.
bool read_file(const fs::path& p, Input& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// libFuzzer dictionary lines: name="token" with \\, \" and \xNN escapes.
std::vector<Input> read_dictionary(const fs::path& p) {
    // A missing dictionary file gives an empty list, and the mutator then uses its edge numbers
    // instead.
    std::vector<Input> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
        // The token starts after the first quote, so the name before it is ignored and may be
        // absent.
        size_t q = line.find('"');
        if (line.empty() || line[0] == '#' || q == std::string::npos) continue;
        Input t;
        for (size_t i = q + 1; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                char c = line[++i];
                if (c == 'x' && i + 2 < line.size()) {
                    // For \x41 i stands on the x, the two characters after it are read as hex 41
                    // and stored as the byte for A. Adding 2 leaves i on the last digit, and the
                    // loop's own step moves past it.
                    t.push_back(static_cast<uint8_t>(std::stoi(line.substr(i + 1, 2), nullptr, 16)));
                    i += 2;
                } else {
                    // Any other escaped character stands for itself, which covers the backslash
                    // and the quote; an escaped quote therefore does not end the token.
                    t.push_back(static_cast<uint8_t>(c));
                }
            } else {
                t.push_back(static_cast<uint8_t>(line[i]));
            }
        }
        if (!t.empty()) out.push_back(std::move(t));
    }
    return out;
}

// A few small edits of the kinds that find parser faults: bytes changed, inserted, removed, repeated,
// numbers swapped for edge values, tokens from the dictionary, pieces of another input.
class Mutator {
public:
    // The numbers are kept as text, as they would appear in an input. They include values that
    // overflow or underflow a double, the 32-bit integer limits and their neighbours, and one more
    // than 2 to the power 32 and 128.
    Mutator(unsigned seed, std::vector<Input> dict, size_t max_len) : rng_(seed), dict_(std::move(dict)), max_(max_len) {
        const char* numbers[] = {"0", "-1", "1e999", "-1e999", "1e-400", "4.9e-324", "nan", "inf", "-0",
                                 "2147483647", "2147483648", "-2147483649", "99999999999", "4294967297",
                                 "1e308", "340282366920938463463374607431768211457", "0.000001", "65536"};
        for (const char* n : numbers) numbers_.emplace_back(n, n + std::strlen(n));
    }

    // Works on a copy of a random pool entry, or on an empty input if the pool is empty, and
    // applies one to four edits. The final cut is needed because a pool entry may be longer than
    // the limit and the number swap does not check it.
    Input mutate(const std::vector<Input>& pool) {
        Input x = pool.empty() ? Input() : pool[pick(pool.size())];
        int edits = 1 + static_cast<int>(pick(4));
        for (int i = 0; i < edits; ++i) edit(x, pool);
        if (x.size() > max_) x.resize(max_);
        return x;
    }

private:
    // Gives 0 to n - 1. It also gives 0 for n = 0, so callers must rule out an empty container
    // before indexing. Every random choice comes through here; adding or reordering a call changes
    // the later inputs for a given seed.
    size_t pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }
    uint8_t any_byte() { return static_cast<uint8_t>(pick(256)); }

    // A piece that would exceed the limit is dropped whole, not shortened. The + 1 lets it land
    // after the last byte.
    void insert(Input& x, const Input& what) {
        if (x.size() + what.size() > max_) return;
        x.insert(x.begin() + static_cast<long>(pick(x.size() + 1)), what.begin(), what.end());
    }

    void edit(Input& x, const std::vector<Input>& pool) {
        // The array holds a zero byte inside the text; sizeof minus 1 leaves out only the
        // terminator, so that byte and 0xff can both be picked.
        static const char special[] = "{}[]\",:.-+e0123456789 \n\t\\/\0\xff";
        switch (pick(9)) {
            case 0:
                if (!x.empty()) x[pick(x.size())] ^= static_cast<uint8_t>(1u << pick(8));
                break;
            case 1:
                if (!x.empty()) x[pick(x.size())] = any_byte();
                break;
            case 2:
                if (!x.empty()) x[pick(x.size())] = static_cast<uint8_t>(special[pick(sizeof special - 1)]);
                break;
            case 3: {
                Input bytes(1 + pick(8));
                for (auto& b : bytes) b = any_byte();
                insert(x, bytes);
                break;
            }
            case 4:
                if (!x.empty()) {
                    // n never reaches past the end: with 10 bytes and at = 7 it is 1 to 3, so at
                    // most bytes 7 to 9 are removed.
                    size_t at = pick(x.size()), n = 1 + pick(std::min<size_t>(x.size() - at, 64));
                    x.erase(x.begin() + static_cast<long>(at), x.begin() + static_cast<long>(at + n));
                }
                break;
            case 5:
                if (!x.empty()) {  // repeat a piece, which nests brackets and lengthens lists
                    size_t at = pick(x.size()), n = 1 + pick(std::min<size_t>(x.size() - at, 256));
                    // Copied out first, since inserting changes x while the piece is still needed.
                    // Each copy then goes to its own random place.
                    Input piece(x.begin() + static_cast<long>(at), x.begin() + static_cast<long>(at + n));
                    for (size_t k = 1 + pick(4); k > 0; --k) insert(x, piece);
                }
                break;
            case 6: {  // a number replaced by an edge value
                // Holds the first digit of each run of digits: 12.5 gives positions 0 and 3. From
                // 0 the whole 12.5 is replaced, from 3 only the 5. A leading minus stays, so -12
                // can become --1.
                std::vector<size_t> starts;
                for (size_t i = 0; i < x.size(); ++i)
                    if (x[i] >= '0' && x[i] <= '9' && (i == 0 || !(x[i - 1] >= '0' && x[i - 1] <= '9')))
                        starts.push_back(i);
                const Input& n = numbers_[pick(numbers_.size())];
                if (starts.empty()) {
                    insert(x, n);
                    break;
                }
                size_t at = starts[pick(starts.size())], end = at;
                while (end < x.size() && ((x[end] >= '0' && x[end] <= '9') || x[end] == '.')) ++end;
                x.erase(x.begin() + static_cast<long>(at), x.begin() + static_cast<long>(end));
                x.insert(x.begin() + static_cast<long>(at), n.begin(), n.end());
                break;
            }
            case 7:
                if (!dict_.empty()) insert(x, dict_[pick(dict_.size())]);
                else insert(x, numbers_[pick(numbers_.size())]);
                break;
            default:
                if (!pool.empty()) {  // a piece of another input
                    const Input& o = pool[pick(pool.size())];
                    if (o.empty()) break;
                    size_t at = pick(o.size()), n = 1 + pick(std::min<size_t>(o.size() - at, 512));
                    insert(x, Input(o.begin() + static_cast<long>(at), o.begin() + static_cast<long>(at + n)));
                }
                break;
        }
    }

    std::mt19937 rng_;
    std::vector<Input> dict_;
    std::vector<Input> numbers_;
    size_t max_;
};

// Files of a folder are sorted because the order of a directory walk is not fixed, and the mutator
// picks pool entries by index. A path that is not a folder is passed on unchecked; main reports it
// if it cannot be read.
void collect(const fs::path& p, std::vector<fs::path>& out) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
        std::vector<fs::path> files;
        for (auto& e : fs::recursive_directory_iterator(p, ec))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        out.insert(out.end(), files.begin(), files.end());
    } else {
        out.push_back(p);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // With no runs asked for, the program only replays its inputs.
    long runs = 0, max_len = 1 << 16;
    unsigned seed = 1;
    // A negative value means no time limit.
    double max_seconds = -1;
    // Seconds allowed for each input, not for the whole run; 0 turns the limit off, since alarm(0)
    // sets no alarm.
    unsigned timeout = 25;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the option's value and moves i past it, so the loop does
        // not read it again as a path.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (a == "--runs") runs = std::stol(next());
            else if (a == "--seed") seed = static_cast<unsigned>(std::stoul(next()));
            else if (a == "--max-len") max_len = std::stol(next());
            else if (a == "--max-seconds") max_seconds = std::stod(next());
            else if (a == "--timeout") timeout = static_cast<unsigned>(std::stoul(next()));
            else if (a.rfind("--", 0) == 0) {
                std::fprintf(stderr, "unknown option %s\n", a.c_str());
                return 2;
            } else inputs.emplace_back(a);
        } catch (const std::exception&) {
            std::fprintf(stderr, "bad value for %s\n", a.c_str());
            return 2;
        }
    }
    if (runs < 0 || max_len <= 0) {
        std::fprintf(stderr, "--runs and --max-len must not be negative\n");
        return 2;
    }
    const fs::path corpus = DINO_FUZZ_CORPUS;
    // Paths on the command line replace the corpus folder for replay, but the dictionary below is
    // still found from the corpus path.
    if (inputs.empty()) inputs.push_back(corpus);

    const char* dir = std::getenv("DINO_FUZZ_ARTIFACTS");
    // An empty variable counts as unset, and the process id keeps runs in the same folder from
    // overwriting each other's file.
    std::snprintf(g_artifact, sizeof g_artifact, "%s/crash-%s-%ld", dir && *dir ? dir : ".", DINO_FUZZ_NAME,
                  static_cast<long>(getpid()));
    // Under the sanitizers their own reports come first and then call save_current; without them the
    // signal handlers save the input.
    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(save_current);
        for (int sig : {SIGABRT, SIGALRM}) ::signal(sig, on_signal);
    } else {
        for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS, SIGALRM}) ::signal(sig, on_signal);
    }
    // Saves before aborting; the SIGABRT handler then finds the input saved and only ends the
    // process.
    std::set_terminate([] {
        std::fprintf(stderr, "fuzz: uncaught exception\n");
        save_current();
        std::abort();
    });
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    // The input is recorded before the alarm is set and forgotten after it is cancelled, so a
    // timeout always has something to point at.
    auto run_one = [&](const Input& x) {
        g_current = x.data();
        g_size = x.size();
        alarm(timeout);
        LLVMFuzzerTestOneInput(x.data(), x.size());
        alarm(0);
        g_current = nullptr;
    };

    std::vector<fs::path> files;
    for (auto& p : inputs) collect(p, files);
    std::vector<Input> pool;
    for (auto& f : files) {
        Input x;
        if (!read_file(f, x)) {
            std::fprintf(stderr, "cannot read %s\n", f.c_str());
            return 2;
        }
        // Corpus inputs run unchanged and at full length; max_len limits only the mutations. The
        // input joins the pool after its run, as run_one needs its bytes in place.
        run_one(x);
        pool.push_back(std::move(x));
    }

    fs::path dict = corpus;
    // Appends to the path's text, so a corpus folder named json uses json.dict beside it, not a
    // file inside it.
    dict += ".dict";
    Mutator m(seed, read_dictionary(dict), static_cast<size_t>(max_len));
    auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; done < runs; ++done) {
        // The clock starts after the replay and is read between inputs, so the limit covers only
        // the mutations and never cuts one short.
        if (max_seconds >= 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > max_seconds)
            break;
        Input x = m.mutate(pool);
        run_one(x);
    }
    // Reached only if no input ended the process, which is why it can report no findings. Mutated
    // inputs are not added to the pool.
    std::printf("fuzz %s: %zu corpus inputs, %ld mutations (seed %u), no findings\n", DINO_FUZZ_NAME,
                files.size(), done, seed);
    return 0;
}
