#include "app/runner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/services.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace dino {

using namespace eng;

namespace {

// "/Canvas/Panel/Play": names from a scene root; the active scene first, then the others, then the
// persistent scene.
GameObject* find_path(const std::string& path) {
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    if (p.empty()) return nullptr;
    size_t slash = p.find('/');
    std::string_view root = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    std::vector<Scene*> order{&scenes::active()};
    for (Scene* s : scenes::loaded())
        if (s != order[0]) order.push_back(s);
    order.push_back(&scenes::persistent());
    for (Scene* s : order)
        for (GameObject* g : s->root_objects()) {
            if (g->name() != root) continue;
            if (rest.empty()) return g;
            if (Transform* t = g->transform().find(rest)) return &t->game_object();
        }
    return nullptr;
}

// Without a UI module, any component with a "text" field answers.
std::optional<std::string> text_at(const std::string& path) {
    if (services().text_of) return services().text_of(path);
    GameObject* g = find_path(path);
    if (!g) return std::nullopt;
    for (auto& c : g->components()) {
        if (!c->type()) continue;
        if (const FieldInfo* f = c->type()->field("text")) {
            json j = json::parse(f->show(*c), nullptr, false);
            if (j.is_string()) return j.get<std::string>();
        }
    }
    return std::nullopt;
}

std::string pref_value(const std::string& key) {
    switch (prefs::type_of(key)) {
        case prefs::Type::Int: return std::to_string(prefs::get_int(key));
        case prefs::Type::Float: {
            std::ostringstream s;
            s << prefs::get_float(key);
            return s.str();
        }
        case prefs::Type::String: return "\"" + prefs::get_string(key) + "\"";
        case prefs::Type::None: break;
    }
    return "(absent)";
}

template <class T>
bool compare(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

// Evaluates an expect form starting at args[from]; fills what was expected and what was seen.
bool holds(const std::vector<std::string>& a, size_t from, std::string& expected, std::string& seen) {
    const std::string& f = a[from];
    if (f == "scene") {
        expected = "scene " + a[from + 1];
        seen = "scene " + scenes::active().name;
        return scenes::active().name == a[from + 1];
    }
    if (f == "pref") {
        const std::string &key = a[from + 1], &op = a[from + 2], &want = a[from + 3];
        expected = "pref " + key + " " + op + " " + want;
        seen = key + " = " + pref_value(key);
        prefs::Type t = prefs::type_of(key);
        if (t == prefs::Type::None) return false;
        if (t == prefs::Type::String) return compare(prefs::get_string(key), op, want);
        char* end = nullptr;
        double w = std::strtod(want.c_str(), &end);
        if (!end || *end) return false;
        double have = t == prefs::Type::Int ? prefs::get_int(key) : static_cast<double>(prefs::get_float(key));
        return compare(have, op, w);
    }
    if (f == "nopref") {
        expected = "no pref " + a[from + 1];
        seen = a[from + 1] + " = " + pref_value(a[from + 1]);
        return !prefs::has_key(a[from + 1]);
    }
    if (f == "active") {
        GameObject* g = find_path(a[from + 1]);
        bool want = a[from + 2] == "true";
        expected = a[from + 1] + (want ? " active" : " inactive");
        seen = !g ? "no such object" : g->active_in_hierarchy() ? "active" : "inactive";
        return g && g->active_in_hierarchy() == want;
    }
    if (f == "exists" || f == "missing") {
        GameObject* g = find_path(a[from + 1]);
        expected = a[from + 1] + (f == "exists" ? " exists" : " missing");
        seen = g ? "it exists" : "it is missing";
        return (g != nullptr) == (f == "exists");
    }
    if (f == "text") {
        auto t = text_at(a[from + 1]);
        expected = "text of " + a[from + 1] + " contains \"" + a[from + 2] + "\"";
        seen = t ? "\"" + *t + "\"" : "no text at that path";
        return t && t->find(a[from + 2]) != std::string::npos;
    }
    // log
    expected = "log contains \"" + a[from + 1] + "\"";
    seen = "not in the log";
    return log::contains(a[from + 1]);
}

void dump_object(const GameObject& g, int depth) {
    Vec3 p = g.transform().position();
    std::printf("%*s%s%s [tag %s, layer %d, at %.2f %.2f %.2f]\n", depth * 2, "", g.name().c_str(),
                g.active_self() ? "" : " (inactive)", g.tag().c_str(), g.layer(), p.x, p.y, p.z);
    for (auto& c : g.components()) {
        if (!c->type()) continue;
        std::printf("%*s  - %s%s", depth * 2, "", c->type()->name.c_str(), c->enabled() ? "" : " (disabled)");
        for (auto& f : c->type()->fields) std::printf(" %s=%s", f.name.c_str(), f.show(*c).c_str());
        std::printf("\n");
    }
    for (Transform* ch : g.transform().children()) dump_object(ch->game_object(), depth + 1);
}

int not_available(const Command& c) {
    std::fprintf(stderr, "line %d: %s: not available yet\n", c.line, c.text.c_str());
    return kBadInput;
}

int fail(const Command& c, const std::string& expected, const std::string& seen) {
    std::fprintf(stderr, "line %d failed: %s\n  expected: %s\n  seen:     %s\n", c.line, c.text.c_str(),
                 expected.c_str(), seen.c_str());
    return kExpectFailed;
}

// Literal forms for "pref KEY VALUE": an integer, a number with '.', anything else a string.
void set_pref(const std::string& key, const std::string& raw, bool quoted) {
    char* end = nullptr;
    if (!quoted && raw.find('.') == std::string::npos) {
        long v = std::strtol(raw.c_str(), &end, 10);
        if (end && !*end && !raw.empty()) {
            prefs::set_int(key, static_cast<int>(v));
            prefs::save();
            return;
        }
    }
    if (!quoted) {
        float v = std::strtof(raw.c_str(), &end);
        if (end && !*end && !raw.empty()) {
            prefs::set_float(key, v);
            prefs::save();
            return;
        }
    }
    prefs::set_string(key, raw);
    prefs::save();
}

}  // namespace

void boot(const RunOptions& o) {
    register_modules();
    log::set_echo(!o.quiet);
    if (!o.assets.empty()) Resources::set_root(o.assets);
    if (!o.data_dir.empty()) data_dir::set(o.data_dir);
    Engine::reset();
    Engine::set_development_build(o.dev);
    Random::init_state(o.seed);
    prefs::open(data_dir::get() / "prefs.sqlite");
}

int run_commands(const std::vector<Command>& cmds, const RunOptions& o) {
    const float dt = 1.0f / static_cast<float>(o.fps);
    auto frames_for = [&](double s) { return static_cast<int>(std::llround(s * o.fps)); };
    Services& sv = services();
    for (const Command& c : cmds) {
        const auto& a = c.args;
        const std::string& v = a[0];
        if (Engine::quit_requested()) break;
        if (v == "wait") {
            Engine::step_frames(frames_for(std::stod(a[1])), dt);
        } else if (v == "frames") {
            Engine::step_frames(static_cast<int>(std::stod(a[1])), dt);
        } else if (v == "key" || v == "down" || v == "up" || v == "hold") {
            if (!sv.set_key) return not_available(c);
            bool ok = v == "key" ? sv.press_key(a[1]) : sv.set_key(a[1], v != "up");
            if (!ok) return fail(c, "a known key name", a[1]);
            if (v == "key") Engine::step(dt);
            if (v == "hold") {
                Engine::step_frames(std::max(1, frames_for(std::stod(a[2]))), dt);
                sv.set_key(a[1], false);
            }
        } else if (v == "axis") {
            if (!sv.set_axis) return not_available(c);
            if (!sv.set_axis(a[1], std::stof(a[2]))) return fail(c, "a known axis name", a[1]);
        } else if (v == "button") {
            if (!sv.press_button) return not_available(c);
            if (!sv.press_button(a[1])) return fail(c, "a known button name", a[1]);
            Engine::step(dt);
        } else if (v == "pointer") {
            if (!sv.pointer) return not_available(c);
            sv.pointer({std::stof(a[1]), std::stof(a[2])}, a[3] == "down" ? 0 : a[3] == "move" ? 1 : 2);
            Engine::step(dt);
        } else if (v == "click") {
            if (!sv.click) return not_available(c);
            std::string err;
            if (!sv.click(a[1], err)) return fail(c, "a clickable control at " + a[1], err);
            Engine::step(dt);
        } else if (v == "gui") {
            if (!sv.press_gui) return not_available(c);
            sv.press_gui(a[1]);
            Engine::step(dt);
            if (sv.gui_seen && !sv.gui_seen(a[1])) return fail(c, "a GUI button \"" + a[1] + "\"", "none drawn");
        } else if (v == "type") {
            if (!sv.type_text) return not_available(c);
            std::string err;
            if (!sv.type_text(a[1], a[2], err)) return fail(c, "an input field at " + a[1], err);
            Engine::step(dt);
        } else if (v == "pref") {
            bool quoted = c.text.find('"') != std::string::npos;
            set_pref(a[1], a[2], quoted);
        } else if (v == "load") {
            if (scenes::index_of(a[1]) < 0) return fail(c, "a scene in the build list", a[1]);
            scenes::load(a[1]);
            Engine::step(dt);
        } else if (v == "app") {
            if (sv.app_pause) sv.app_pause(a[1] == "pause");
            Engine::application_pause(a[1] == "pause");
            Engine::step(dt);
        } else if (v == "screenshot") {
            if (!sv.screenshot) return not_available(c);
            std::filesystem::path file = a[1];
            // A bare file name goes to the data folder (never litters the working folder); a path
            // with a folder is used as written.
            if (file.is_relative() && !file.has_parent_path())
                file = (o.shots_dir.empty() ? data_dir::get() : o.shots_dir) / file;
            if (!sv.screenshot(file.string())) return fail(c, "a screenshot written to " + file.string(), "the write failed");
            std::printf("screenshot %s\n", file.string().c_str());
        } else if (v == "dump") {
            if (a[1] == "prefs") {
                std::printf("%s", prefs::dump().c_str());
            } else if (a[1] == "scene") {
                std::printf("scene %s\n", scenes::active().name.c_str());
                for (GameObject* g : scenes::active().root_objects()) dump_object(*g, 1);
                std::printf("persistent\n");
                for (GameObject* g : scenes::persistent().root_objects()) dump_object(*g, 1);
            } else {
                for (auto& l : log::lines()) std::printf("%s\n", l.text.c_str());
            }
            std::fflush(stdout);
        } else if (v == "quit") {
            Engine::quit();
            break;
        } else if (v == "expect") {
            std::string expected, seen;
            if (!holds(a, 1, expected, seen)) return fail(c, expected, seen);
        } else if (v == "until") {
            double limit = std::stod(a.back());
            int budget = frames_for(limit);
            std::string expected, seen;
            bool ok = holds(a, 1, expected, seen);
            for (int i = 0; !ok && i < budget; ++i) {
                Engine::step(dt);
                ok = holds(a, 1, expected, seen);
            }
            if (!ok) return fail(c, expected + " within " + a.back() + " s", seen);
        }
    }
    return kOk;
}

int run(const RunOptions& o) {
    std::vector<Command> cmds;
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) {
            std::fprintf(stderr, "cannot read script %s\n", o.script.string().c_str());
            return kBadInput;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string err;
        auto parsed = parse_script(ss.str(), err);
        if (!parsed) {
            std::fprintf(stderr, "%s: %s\n", o.script.string().c_str(), err.c_str());
            return kBadInput;
        }
        cmds = std::move(*parsed);
    }
    boot(o);
    if (scenes::count_in_build() == 0) {
        std::fprintf(stderr, "the build list has no scenes\n");
        return kBadInput;
    }
    scenes::load_now(scenes::name_at(0));
    int rc = kOk;
    if (o.script.empty()) {
        double s = o.max_seconds < 0 ? 10.0 : o.max_seconds;
        for (int i = 0; i < static_cast<int>(std::llround(s * o.fps)) && !Engine::quit_requested(); ++i)
            Engine::step(1.0f / static_cast<float>(o.fps));
    } else {
        rc = run_commands(cmds, o);
    }
    Engine::quit();
    prefs::save();
    if (rc == kOk && scenes::asset_errors() > 0) {
        std::fprintf(stderr, "%d asset error(s) during the run; see the log above\n", scenes::asset_errors());
        rc = kExpectFailed;
    }
    Engine::reset();  // the game's objects go before the process does
    return rc;
}

}  // namespace dino
