// The preference store file: any bytes open without fault (as a store, set aside, or read-only), and
// whatever the store then holds survives a set, a save and a reopen exactly.
#include <fstream>
#include <string>
#include <system_error>

#include "harness.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace fs = std::filesystem;
namespace prefs = eng::prefs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = fuzz::scratch() / "prefs";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path file = dir / "prefs.sqlite";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    eng::log::clear();
    prefs::open(file);
    const bool set_aside = eng::log::contains("moved it to");
    if (set_aside) fuzz::check(prefs::dump().empty(), "a store set aside still shows values");
    // Play changes a few values: one of each type, one replaced, one deleted.
    prefs::set_int("fuzz.level", 12);
    prefs::set_float("fuzz.volume", 0.25f);
    prefs::set_string("fuzz.name", std::string("Rex\0\n'", 6));
    prefs::set_string("level", "replaced");
    prefs::delete_key("coins");
    const std::string expected = prefs::dump();
    const bool saved = prefs::save();
    prefs::close();
    if (saved) {
        prefs::open(file);
        fuzz::check(prefs::dump() == expected, "a saved store reads back differently:\n" + expected + "---\n" +
                                                   prefs::dump());
        prefs::close();
    }
    return 0;
}
