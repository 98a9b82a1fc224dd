/*
 * Turns the command line into one RunOptions or RoomdOptions and hands it to the matching entry
 * point, whose return value becomes the exit code. The options are bound by reference to locals of
 * main, which CLI11 fills during parse(), so they are read only after it succeeds. Without a
 * subcommand the game runs just as with `run`.
 */
#include <CLI/CLI.hpp>

#include "app/room_setup.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    CLI::App app{"dino: runs the game headless, from a script or as the demo"};
    app.require_subcommand(0, 1);
    dino::RunOptions o;
    std::string script, data, assets;
    auto add_common = [&](CLI::App* a) {
        a->add_option("--data-dir", data, "the per-installation data folder");
        a->add_option("--assets", assets, "the assets folder (build.json, scenes/, resources/)");
    };
    // Applied to both the app and `run` with the same variables, so `dino --seed 3` and `dino run
    // --seed 3` set the same field.
    auto add_run = [&](CLI::App* a) {
        add_common(a);
        a->add_option("--script", script, "a script of input and checks");
        a->add_option("--seed", o.seed, "seed of the shared random generator");
        a->add_option("--fps", o.fps, "frames per second of game time")->check(CLI::Range(1, 1000));
        a->add_option("--max-seconds", o.max_seconds, "how long a run without script lasts");
        a->add_flag("--dev", o.dev, "a development build");
        a->add_option("--setting", o.settings, "KEY=VALUE: a settings.json entry for this run (repeatable)");
        a->add_flag("--quiet", o.quiet, "keep the log off the terminal");
        a->add_option("--room", o.room, "the room server: local (in-process) or HOST:PORT");
    };
    add_run(&app);
    CLI::App* run = app.add_subcommand("run", "run the game (the default)");
    add_run(run);
    CLI::App* demo = app.add_subcommand("demo", "boot and play the game through a built-in script");
    add_common(demo);
    std::string job;
    demo->add_option("job", job, "what to play: freeroam (the default), battle, puzzle (the line puzzle), or online (a room server and two players)");
    dino::RoomdOptions rd;
    CLI::App* roomd = app.add_subcommand("roomd", "serve rooms over UDP (anyone reaching the port can join)");
    roomd->add_option("--port", rd.port, "UDP port; 0 picks a free one")->check(CLI::Range(0, 65535));
    roomd->add_option("--bind", rd.bind, "address to listen on (127.0.0.1 by default)");
    roomd->add_option("--stats", rd.stats_every, "print the counters every S seconds")->check(CLI::Range(0.0, 86400.0));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError, with exit code 0, which is passed on;
        // other CLI11 codes become kBadInput.
        int rc = app.exit(e);
        return rc == 0 ? 0 : dino::kBadInput;
    }
    o.script = script;
    o.data_dir = data;
    o.assets = assets;
    if (roomd->parsed()) return dino::roomd(rd);
    // Tested ahead of the general demo call, which gets every other job, including the empty
    // string when none was named.
    if (demo->parsed() && job == "online") return dino::demo_online(o);
    if (demo->parsed()) return dino::demo(o, job);
    return dino::run(o);
}
