// Shared pieces of the fuzz harnesses. A harness is one file, tests/fuzz/fuzz_<name>.cpp, that defines
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);   // always returns 0
//   extern "C" int LLVMFuzzerInitialize(int*, char***);                        // optional, once
//
// and a line `dino_fuzzer(<name>)` in tests/fuzz/CMakeLists.txt. Its seed inputs go in corpus/<name>/,
// its tokens (libFuzzer dictionary format) in corpus/<name>.dict. The same file builds as a libFuzzer
// target (DINO_FUZZ=ON, clang) and as a plain driver that replays the corpus and runs seeded mutations.
//
// A harness calls the code the way outside input reaches it and lets the sanitizers find memory and
// undefined-behaviour faults; an oracle it can check cheaply (a value read back, a file reopened) goes
// through fuzz::check, which stops the run with the input saved.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Silences the engine log (a harness feeds it garbage on purpose) and makes a scratch folder.
void quiet();
const std::filesystem::path& scratch();  // a folder of this process's own, removed at exit

// A failed oracle: prints what and aborts (the driver and libFuzzer keep the input).
[[noreturn]] void fail(std::string_view what);
inline void check(bool ok, std::string_view what) {
    if (!ok) fail(what);
}

// Takes a structured input apart, front to back; past the end every read gives zero or empty.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    bool empty() const { return n_ == 0; }
    size_t left() const { return n_; }
    uint8_t byte() {
        if (!n_) return 0;
        --n_;
        return *p_++;
    }
    bool flag() { return byte() & 1; }
    template <class T>
    T raw() {  // the next sizeof(T) bytes as they lie (zero-filled past the end)
        T v{};
        size_t k = n_ < sizeof v ? n_ : sizeof v;
        std::memcpy(&v, p_, k);
        p_ += k;
        n_ -= k;
        return v;
    }
    uint32_t below(uint32_t n) { return n ? raw<uint32_t>() % n : 0; }
    // Up to `max` bytes, the length taken from the input.
    std::string text(size_t max) {
        size_t k = below(static_cast<uint32_t>(max + 1));
        return take(k);
    }
    std::string take(size_t k) {
        if (k > n_) k = n_;
        std::string s(reinterpret_cast<const char*>(p_), k);
        p_ += k;
        n_ -= k;
        return s;
    }
    std::string rest() { return take(n_); }

private:
    const uint8_t* p_;
    size_t n_;
};

inline std::string_view as_text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
