// The runner's script: any text parses to commands or to a "line N: ..." error, never throws, and every
// converted argument lies within its kind's bounds. Short scripts that write no files are then run
// against a small test game, and must end with a documented exit code.
#include <cmath>
#include <limits>
#include <string>

#include "app/commands.h"
#include "app/runner.h"
#include "harness.h"
#include "platform/engine.h"
#include "platform/scenes.h"

namespace {

// Checks one converted argument against the bounds of its kind. Kinds that take time also add it
// to seconds, from which the caller decides whether the script is short enough to run.
void check_arg(const dino::ArgSpec& spec, const dino::Arg& a, double& seconds) {
    using K = dino::ArgKind;
    switch (spec.kind) {
        case K::Seconds:
            fuzz::check(std::isfinite(a.number) && a.number >= 0 && a.number <= dino::kMaxSeconds,
                        "seconds out of bounds: " + a.text);
            seconds += a.number;
            break;
        case K::Frames:
            fuzz::check(a.integer >= 0 && a.integer <= dino::kMaxFrames, "frames out of bounds: " + a.text);
            // Frames count at 60 to the second, so 90 frames add 1.5.
            seconds += static_cast<double>(a.integer) / 60;
            break;
        case K::Count:
            fuzz::check(a.integer >= 0 && a.integer <= std::numeric_limits<int>::max(), "count out of bounds: " + a.text);
            break;
        case K::Real:
            // Zero passes, but any other value must be at least the smallest normal float in size,
            // so a subnormal fails.
            fuzz::check(std::isfinite(a.real) && (a.real == 0 || std::fabs(a.real) >= std::numeric_limits<float>::min()),
                        "real not a normal float: " + a.text);
            break;
        case K::Value:
            // The integer is compared with the limits of int before anything narrows it. A value
            // that is neither Int nor Float has no bound to check here.
            if (a.type == dino::Arg::Type::Int)
                fuzz::check(a.integer >= std::numeric_limits<int>::min() && a.integer <= std::numeric_limits<int>::max(),
                            "stored int out of range: " + a.text);
            if (a.type == dino::Arg::Type::Float) fuzz::check(std::isfinite(a.real), "stored float not finite: " + a.text);
            break;
        case K::Choice:
        case K::Op: fuzz::check(a.choice >= 0, "choice without an index: " + a.text); break;
        case K::Word: break;
    }
}

// The command's name is its first argument; an empty command writes nothing.
bool writes_files(const dino::Command& c) { return !c.args.empty() && c.args[0] == "screenshot"; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(fuzz::as_text(data, size));
    std::string error;
    auto parsed = dino::parse_script(text, error);
    if (!parsed) {
        // With position 0, rfind looks at the start only, so this is a "starts with" test.
        fuzz::check(error.rfind("line ", 0) == 0, "a parse error that names no line: " + error);
        return 0;
    }
    double seconds = 0;
    bool files = false;
    for (const dino::Command& c : *parsed) {
        fuzz::check(c.row != nullptr, "a command without its row");
        // This has to hold before the loop below, which uses the index of a value to find its spec
        // in the row.
        fuzz::check(c.values.size() <= c.row->args.size(), "more values than the row takes");
        for (size_t i = 0; i < c.values.size(); ++i) check_arg(c.row->args[i], c.values[i], seconds);
        // A command may carry a second one as its check, with specs and values of its own. Its
        // times count towards the total too.
        if (c.check)
            for (size_t i = 0; i < c.check_values.size() && i < c.check->args.size(); ++i)
                check_arg(c.check->args[i], c.check_values[i], seconds);
        fuzz::check(std::isfinite(c.within) && c.within >= 0 && c.within <= dino::kMaxSeconds, "within out of bounds");
        // The whole limit is added, as if the wait used all of it, so the total does not rest on
        // how soon a condition comes true.
        seconds += c.within;
        files |= writes_files(c);
    }
    // Run what is short, against the runner's own small test game.
    if (files || seconds > 2 || parsed->size() > 64) return 0;
    dino::RunOptions o;
    o.quiet = true;
    o.assets = DINO_FUZZ_SOURCE "/tests/runner/assets";
    o.data_dir = fuzz::scratch() / "data";
    // The engine is booted again for each script that runs and reset afterwards, so that one input
    // does not start from the world of the last.
    dino::boot(o);
    eng::scenes::load_now(eng::scenes::name_at(0));
    int rc = dino::run_commands(*parsed, o);
    // A failed expectation or bad input is a proper ending for a random script; only a code
    // outside these three is a failure.
    fuzz::check(rc == dino::kOk || rc == dino::kExpectFailed || rc == dino::kBadInput,
                "the runner ended with " + std::to_string(rc));
    eng::Engine::reset();
    return 0;
}
