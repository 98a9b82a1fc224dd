// A component that writes its lifecycle into a shared journal, for the core tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/scenes.h"

namespace test {

// A static inside an inline function gives one list for the whole program, shared by the test
// files that include this header.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

struct Recorder : eng::Behaviour {
    std::string label = "?";
    eng::Ref<eng::GameObject> peer;
    eng::Event on_fire;
    int updates = 0;
    bool destroy_self_in_awake = false;
    std::vector<std::string> notes;

    // An unset label falls back to the object's name, so make("late") writes "late:awake".
    void note(const std::string& what) { journal().push_back((label == "?" ? name() : label) + ":" + what); }
    void awake() override {
        note("awake");
        if (destroy_self_in_awake) eng::destroy(&game_object());
    }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        // Logs the first update only, so journals stay the same however many frames run; the
        // counter goes on.
        if (updates++ == 0) note("update");
    }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    void Note(std::string s) { notes.push_back(s); note("note " + s); }
    void Ping() { note("ping"); }
    // Never returns by itself: it ticks at once, then each second, until stopped from outside.
    eng::Routine Counter() {
        for (;;) {
            note("tick");
            co_await eng::seconds(1);
        }
    }
    // These strings are the names used by scene files, messages, invoke and start_routine, so
    // changing one breaks them.
    static void describe(eng::TypeBuilder<Recorder>& t) {
        t.name("Test.Recorder")
            .field("label", &Recorder::label)
            .field("peer", &Recorder::peer)
            .field("on_fire", &Recorder::on_fire)
            .field("destroy_self_in_awake", &Recorder::destroy_self_in_awake)
            .method("Note", &Recorder::Note)
            .method("Ping", &Recorder::Ping)
            .routine("Counter", &Recorder::Counter);
    }
};

// Fresh world and journal per test, assets from the tests' own folder.
struct CoreTest : ::testing::Test {
    // The journal and log are cleared after the reset, so any entries written while the old world
    // is torn down do not reach the test.
    void SetUp() override {
        eng::register_type<Recorder>();
        eng::Resources::set_root(DINO_TEST_DIR "/assets");
        eng::Engine::reset();
        journal().clear();
        eng::log::clear();
        eng::log::set_echo(false);
    }
    void TearDown() override { eng::log::set_echo(true); }
    // On an active object add_component runs awake and enable before it returns, so a label set on
    // the result comes too late for those two entries.
    static Recorder& make(const std::string& label, eng::Transform* parent = nullptr) {
        auto& g = eng::create_object(label, parent);
        auto* r = g.add_component<Recorder>();
        return *r;
    }
};

}  // namespace test
