// Running the game: time, scenes, preferences, the app's state, dumps, and checks of scenes,
// preferences, objects and the log.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/commands.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/room.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace dino {

using namespace eng;

namespace {

// Shows a stored value for a check's failure message. The type is asked first because each type
// has its own getter; quotes tell the text "5" from the number 5, and a key with no value reads as
// (absent).
std::string pref_value(const std::string& key) {
    switch (prefs::type_of(key)) {
        case prefs::Type::Int: return std::to_string(prefs::get_int(key));
        case prefs::Type::Float: {
            std::ostringstream s;
            // A stream prints up to six significant digits and drops trailing zeros, so 0.5 shows
            // as 0.5 where std::to_string would give 0.500000. Two floats that differ only beyond
            // those digits look alike here, though pref_holds compares the stored value itself.
            s << prefs::get_float(key);
            return s.str();
        }
        case prefs::Type::String: return "\"" + prefs::get_string(key) + "\"";
        case prefs::Type::None: break;
    }
    return "(absent)";
}


// Prints an object, its components with their fields, then its children one level deeper, so a
// subtree comes out depth first. The "(inactive)" mark reads the object's own switch: a child that
// is itself on carries no mark even under an inactive parent.
void dump_object(const GameObject& g, int depth) {
    Vec3 p = g.transform().position();
    // "%*s" with an empty text pads to the given width, which makes depth * 2 spaces: none at
    // depth 0, four at depth 2.
    std::printf("%*s%s%s [tag %s, layer %d, at %.2f %.2f %.2f]\n", depth * 2, "", g.name().c_str(),
                g.active_self() ? "" : " (inactive)", g.tag().c_str(), g.layer(), p.x, p.y, p.z);
    for (auto& c : g.components()) {
        // The name and the field list both come from the type, so a component without one is left
        // out.
        if (!c->type()) continue;
        std::printf("%*s  - %s%s", depth * 2, "", c->type()->name.c_str(), c->enabled() ? "" : " (disabled)");
        for (auto& f : c->type()->fields) std::printf(" %s=%s", f.name.c_str(), f.show(*c).c_str());
        std::printf("\n");
    }
    for (Transform* ch : g.transform().children()) dump_object(ch->game_object(), depth + 1);
}

// "pref KEY VALUE": an int, a float or a text, as the literal was written.
int set_pref(const Command& c, const Runner&) {
    // The values come in the order of the specs in the "pref" row below: the key, then the
    // literal.
    const std::string& key = c.values[0].text;
    const Arg& v = c.values[1];
    switch (v.type) {
        case Arg::Type::Int: prefs::set_int(key, static_cast<int>(v.integer)); break;
        case Arg::Type::Float: prefs::set_float(key, v.real); break;
        case Arg::Type::Text: prefs::set_string(key, v.text); break;
    }
    // Saved with each command, so the new value does not wait for a later save.
    prefs::save();
    return kOk;
}

int screenshot(const Command& c, const Runner& r) {
    if (!r.services.screenshot) return not_available(c);
    // With shots_dir "shots", the name "a.png" becomes "shots/a.png"; with no shots_dir it goes to
    // the data folder. "out/a.png" has a folder of its own, so it stays relative to the working
    // folder.
    std::filesystem::path file = c.values[0].text;
    // A bare file name goes to the data folder (never litters the working folder); a path with a
    // folder is used as written.
    if (file.is_relative() && !file.has_parent_path())
        file = (r.options.shots_dir.empty() ? data_dir::get() : r.options.shots_dir) / file;
    if (!r.services.screenshot(file.string())) return fail(c, "a screenshot written to " + file.string(), "the write failed");
    std::printf("screenshot %s\n", file.string().c_str());
    std::fflush(stdout);
    return kOk;
}

// The cases follow the order of the words in the row's choice("prefs|scene|log|gui"): 0 is prefs
// and 3, gui, falls to the default. Reordering those words means reordering the cases.
int dump(const Command& c, const Runner&) {
    switch (c.values[0].choice) {
        // Printed through "%s" so that a percent sign in a stored text is not taken for a format.
        case 0: std::printf("%s", prefs::dump().c_str()); break;
        case 1:
            std::printf("scene %s\n", scenes::active().name.c_str());
            for (GameObject* g : scenes::active().root_objects()) dump_object(*g, 1);
            std::printf("persistent\n");
            for (GameObject* g : scenes::persistent().root_objects()) dump_object(*g, 1);
            break;
        case 2:
            for (auto& l : log::lines()) std::printf("%s\n", l.text.c_str());
            break;
        default: {
            // The texts of the last immediate-mode pass, a line per row (items whose middles are within
            // 8 pixels of the row's first one), left to right.
            std::vector<const gui::Item*> items;
            // These pointers lead into the list last_pass() returns, so that list must stay
            // unchanged until the rows are printed; no frame is stepped in between.
            for (const gui::Item& i : gui::last_pass())
                if (i.kind != gui::Item::Kind::Texture && !i.text.empty()) items.push_back(&i);
            auto mid = [](const gui::Item* i) { return i->rect.y + i->rect.height / 2; };
            // The grouping below looks only at neighbours, so items must first be in order of
            // height. The stable sort keeps items with equal middles in the order of the pass.
            std::stable_sort(items.begin(), items.end(), [&](auto* a, auto* b) { return mid(a) < mid(b); });
            for (size_t first = 0; first < items.size();) {
                // The distance is measured from the row's first item, not from the previous one,
                // so a slanting run cannot grow into one row. Middles 100, 106 and 109 give a row
                // of 100 and 106; 109 is 9 away from 100 and starts the next.
                size_t end = first + 1;
                while (end < items.size() && mid(items[end]) - mid(items[first]) <= 8) ++end;
                // The row is a copy, so sorting it by x leaves items[first] as the topmost one,
                // whose middle is printed as y.
                std::vector<const gui::Item*> row(items.begin() + static_cast<long>(first),
                                                  items.begin() + static_cast<long>(end));
                std::stable_sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->rect.x < b->rect.x; });
                std::string line;
                // Empty texts were filtered out above, so the line is empty only before the first
                // item and the two spaces go strictly between texts.
                for (const gui::Item* i : row) line += (line.empty() ? "" : "  ") + i->text;
                std::printf("gui x %d y %d: %s\n", static_cast<int>(std::lround(row.front()->rect.x)),
                            static_cast<int>(std::lround(mid(items[first]))), line.c_str());
                // end is at least first + 1, so each turn consumes an item and the loop ends.
                first = end;
            }
        }
    }
    std::fflush(stdout);
    return kOk;
}

int expect(const Command& c, const Runner&) {
    std::string expected, seen;
    if (!c.check->holds(c.check_values, expected, seen)) return fail(c, expected, seen);
    return kOk;
}

// Tests the condition before stepping, so one that already holds costs no frame. A budget of 3
// frames allows up to four tests, the last one after the third step.
int until(const Command& c, const Runner& r) {
    int budget = r.frames_for(c.within);
    std::string expected, seen;
    bool ok = c.check->holds(c.check_values, expected, seen);
    for (int i = 0; !ok && i < budget; ++i) {
        r.step();
        // The same two strings go into each test, so a failure reports what the last test saw, not
        // the first.
        ok = c.check->holds(c.check_values, expected, seen);
    }
    if (!ok) return fail(c, expected + " within " + c.args.back() + " s", seen);
    return kOk;
}

bool pref_holds(const std::vector<Arg>& a, std::string& expected, std::string& seen) {
    const std::string& key = a[0].text;
    expected = "pref " + key + " " + a[1].text + " " + a[2].text;
    seen = key + " = " + pref_value(key);
    prefs::Type t = prefs::type_of(key);
    // A missing key fails with whatever operator is given, "not equal" included; absence is tested
    // with nopref.
    if (t == prefs::Type::None) return false;
    // A stored text is compared with the literal as it was written, even when that literal is a
    // number.
    if (t == prefs::Type::String) return compare(prefs::get_string(key), a[1].choice, a[2].text);
    if (a[2].type == Arg::Type::Text) return false;  // a stored number is never a text
    // Both number types widen to double, so one comparison serves them and a stored int can be
    // checked against a float literal.
    double have = t == prefs::Type::Int ? prefs::get_int(key) : static_cast<double>(prefs::get_float(key));
    return compare(have, a[1].choice, a[2].number);
}

// Lines of the log that contain `sub` (a line that holds it twice counts once).
long long log_count(const std::string& sub) {
    long long n = 0;
    // The comparison adds 1 or 0 per line. An empty `sub` is found in each line, so the result is
    // then the number of lines.
    for (const LogLine& l : log::lines()) n += l.text.find(sub) != std::string::npos;
    return n;
}

const ArgSpec kKey = word("KEY");
const ArgSpec kPath = word("PATH");
const ArgSpec kSub = word("\"SUB\"");

}  // namespace

// Builds the two tables. A command returns a result code; a check returns whether it holds and
// describes the wanted and the found state through its two strings, which expect and until pass on
// to fail.
CommandGroup run_commands_group() {
    CommandGroup g;
    g.commands = {
        {"wait", {seconds()},
         [](const Command& c, const Runner& r) {
             r.step_frames(r.frames_for(c.values[0].number));
             return kOk;
         }},
        {"frames", {frames()},
         [](const Command& c, const Runner& r) {
             r.step_frames(static_cast<int>(c.values[0].integer));
             return kOk;
         }},
        {"pref", {kKey, value()}, set_pref},
        {"load", {word("SCENE")},
         [](const Command& c, const Runner& r) {
             const std::string& scene = c.values[0].text;
             // Looked up first, so a misspelt name fails this command and neither loader is called
             // with it.
             if (scenes::index_of(scene) < 0) return fail(c, "a scene in the build list", scene);
             // The room's master loads through the room service, so the members follow it.
             if (room::in_room() && room::is_master_client()) room::load_level(scene);
             else scenes::load(scene);
             r.step();
             return kOk;
         }},
        // A message by method name to the components of the object at a path, as a UI binding sends it.
        {"send", {kPath, word("METHOD")},
         [](const Command& c, const Runner& r) {
             GameObject* g = find_path(c.values[0].text);
             if (!g) return fail(c, "an object at " + c.values[0].text, "none");
             // The missing receiver is reported here, through the returned false, so the send
             // itself is told not to require one.
             if (!g->send_message(c.values[1].text, {}, SendOptions::DontRequireReceiver))
                 return fail(c, "a component of " + c.values[0].text + " with " + c.values[1].text, "none");
             r.step();
             return kOk;
         }},
        {"app", {choice("pause|resume")},
         [](const Command& c, const Runner& r) {
             bool pause = c.values[0].choice == 0;
             // This service is optional: without it the command still tells the engine, unlike
             // screenshot, which gives up when its service is absent.
             if (r.services.app_pause) r.services.app_pause(pause);
             Engine::application_pause(pause);
             r.step();
             return kOk;
         }},
        {"screenshot", {word("FILE")}, screenshot},
        {"dump", {choice("prefs|scene|log|gui")}, dump},
        {"quit", {},
         [](const Command&, const Runner&) {
             Engine::quit();
             return kOk;
         }},
        {"expect", {}, expect, CommandRow::Tail::Check},
        {"until", {}, until, CommandRow::Tail::CheckWithin},
    };
    g.checks = {
        {"scene", {word("NAME")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "scene " + a[0].text;
             seen = "scene " + scenes::active().name;
             return scenes::active().name == a[0].text;
         }},
        {"pref", {kKey, op(), value()}, pref_holds},
        {"nopref", {kKey},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "no pref " + a[0].text;
             seen = a[0].text + " = " + pref_value(a[0].text);
             return !prefs::has_key(a[0].text);
         }},
        {"active", {kPath, choice("true|false")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             GameObject* g = find_path(a[0].text);
             bool want = a[1].choice == 0;
             expected = a[0].text + (want ? " active" : " inactive");
             seen = !g ? "no such object" : g->active_in_hierarchy() ? "active" : "inactive";
             // A missing object fails for both true and false, so "active PATH false" needs an
             // object that exists and is inactive.
             return g && g->active_in_hierarchy() == want;
         }},
        {"exists", {kPath},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             GameObject* g = find_path(a[0].text);
             expected = a[0].text + " exists";
             seen = g ? "it exists" : "it is missing";
             return g != nullptr;
         }},
        {"missing", {kPath},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             GameObject* g = find_path(a[0].text);
             expected = a[0].text + " missing";
             seen = g ? "it exists" : "it is missing";
             return g == nullptr;
         }},
        {"log", {kSub},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "log contains \"" + a[0].text + "\"";
             seen = "not in the log";
             return log::contains(a[0].text);
         }},
        {"log", {kSub, choice("count"), count()},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             // a[1] is only the fixed word "count"; the number is in a[2]. The match is exact, so
             // under until a frame that takes the count from 1 to 3 steps over a wanted 2.
             long long n = log_count(a[0].text);
             expected = std::to_string(a[2].integer) + " log line(s) containing \"" + a[0].text + "\"";
             seen = std::to_string(n) + " line(s)";
             return n == a[2].integer;
         }},
        {"nolog", {kSub},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             // Holds as long as no such line has been logged, so until with this check can succeed
             // at once without running a frame.
             long long n = log_count(a[0].text);
             expected = "no log line containing \"" + a[0].text + "\"";
             seen = std::to_string(n) + " line(s)";
             // A second pass to quote the first offending line in the message; with no match, seen
             // stays "0 line(s)".
             for (const LogLine& l : log::lines())
                 if (l.text.find(a[0].text) != std::string::npos) {
                     seen += ", the first: \"" + l.text + "\"";
                     break;
                 }
             return n == 0;
         }},
    };
    return g;
}

}  // namespace dino
