// The interface as a player uses it: clicks, immediate-mode buttons, typing, sliders; and checks
// of texts.
#include "app/commands.h"

#include <cstdio>
#include <map>

#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace dino {

using namespace eng;

namespace {
const ArgSpec kPath = word("PATH");

// Where `mark` found each object, by the path it was named with.
std::map<std::string, Vec3>& marks() {
    static std::map<std::string, Vec3> m;
    return m;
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
// Whether a drawn text contains `sub`; `seen` names the first such text, else how many were drawn.
bool shown_text(const std::string& sub, std::string& seen) {
    int texts = 0;
    for (const eng::ui::DrawnItem& d : eng::ui::drawn_items()) {
        if (d.kind != eng::ui::DrawnItem::Kind::Text) continue;
        ++texts;
        if (d.text.find(sub) != std::string::npos) {
            seen = "\"" + d.text + "\"";
            return true;
        }
    }
    seen = "none of the " + std::to_string(texts) + " texts on the screen";
    return false;
}

}  // namespace

CommandGroup ui_commands_group() {
    CommandGroup g;
    g.commands = {
        {"click", {kPath},
         [](const Command& c, const Runner& r) {
             if (!r.services.click) return not_available(c);
             std::string err;
             if (!r.services.click(c.values[0].text, err)) return fail(c, "a clickable control at " + c.values[0].text, err);
             r.step();
             return kOk;
         }},
        {"gui", {word("\"LABEL\"")},
         [](const Command& c, const Runner& r) {
             const Services& sv = r.services;
             if (!sv.press_gui) return not_available(c);
             const std::string& label = c.values[0].text;
             bool pressed = sv.press_gui(label);
             r.step();
             if (!pressed && !eng::ui::gui_button_seen_last_pass(label))
                 return fail(c, "a GUI button \"" + label + "\"", "none drawn");
             return kOk;
         }},
        {"type", {kPath, word("\"TEXT\"")},
         [](const Command& c, const Runner& r) {
             if (!r.services.type_text) return not_available(c);
             std::string err;
             if (!r.services.type_text(c.values[0].text, c.values[1].text, err))
                 return fail(c, "an input field at " + c.values[0].text, err);
             r.step();
             return kOk;
         }},
        // Prints the text at a path as the screen shows it (tags dropped), its lines joined by " | ".
        {"print", {kPath},
         [](const Command& c, const Runner&) {
             auto t = text_at(c.values[0].text);
             if (!t) return fail(c, "a text at " + c.values[0].text, "none");
             std::string shown = eng::ui::shown_text(*t);
             while (!shown.empty() && shown.back() == '\n') shown.pop_back();
             std::string line;
             for (char ch : shown) line += ch == '\n' ? std::string(" | ") : std::string(1, ch);
             std::printf("%s: %s\n", c.values[0].text.c_str(), line.c_str());
             std::fflush(stdout);
             return kOk;
         }},
        // Remembers where an object stands now, for `expect moved`.
        {"mark", {kPath},
         [](const Command& c, const Runner&) {
             GameObject* g = find_path(c.values[0].text);
             if (!g) return fail(c, "an object at " + c.values[0].text, "none");
             marks()[c.values[0].text] = g->transform().position();
             return kOk;
         }},
        // Moves a slider as a player dragging it would: the value is clamped to the slider's range,
        // and a change raises its value event.
        {"slide", {kPath, real("VALUE")},
         [](const Command& c, const Runner& r) {
             if (!r.services.slide) return not_available(c);
             std::string err;
             if (!r.services.slide(c.values[0].text, c.values[1].real, err))
                 return fail(c, "a slider a player can move at " + c.values[0].text, err);
             r.step();
             return kOk;
         }},
    };
    g.checks = {
        // A button with that label is shown: an immediate-mode one drawn in the last GUI pass, or a
        // usable engine button on the screen with a text reading it.
        {"gui", {word("\"LABEL\"")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             const Services& sv = services();
             bool drawn = sv.gui_seen ? sv.gui_seen(a[0].text) : eng::ui::gui_button_seen_last_pass(a[0].text);
             expected = "a GUI button \"" + a[0].text + "\" shown";
             seen = drawn ? "drawn" : "none drawn";
             return drawn;
         }},
        // A text or label containing TEXT was drawn in the last immediate-mode pass.
        {"drawn", {word("\"TEXT\"")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "\"" + a[0].text + "\" drawn in the last GUI pass";
             int n = 0;
             for (const gui::Item& i : gui::last_pass()) {
                 if (i.kind == gui::Item::Kind::Texture) continue;
                 if (i.text.find(a[0].text) != std::string::npos) return true;
                 ++n;
             }
             seen = std::to_string(n) + " other text(s) drawn";
             return false;
         }},
        // The distance an object went since `mark PATH`.
        {"moved", {kPath, op(), real("DISTANCE")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = a[0].text + " moved " + a[1].text + " " + a[2].text;
             auto it = marks().find(a[0].text);
             if (it == marks().end()) {
                 seen = "no mark for that path";
                 return false;
             }
             GameObject* g = find_path(a[0].text);
             if (!g) {
                 seen = "no object there now";
                 return false;
             }
             double d = Vec3::distance(it->second, g->transform().position());
             seen = "moved " + std::to_string(d);
             return compare(d, a[1].choice, static_cast<double>(a[2].real));
          }},
        // A text on the screen (widget labels, canvas texts) contains SUB; notshown: none does.
        {"shown", {word("\"SUB\"")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "a text on the screen containing \"" + a[0].text + "\"";
             return shown_text(a[0].text, seen);
         }},
        {"notshown", {word("\"SUB\"")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "no text on the screen containing \"" + a[0].text + "\"";
             return !shown_text(a[0].text, seen);
         }},
        {"text", {kPath, word("\"SUB\"")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             auto t = text_at(a[0].text);
             expected = "text of " + a[0].text + " contains \"" + a[1].text + "\"";
             seen = t ? "\"" + *t + "\"" : "no text at that path";
             return t && t->find(a[1].text) != std::string::npos;
         }},
        // The "interactable" switch of the control at a path (a button, toggle, slider ...).
        {"interactable", {kPath, choice("true|false")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = a[0].text + " interactable " + a[1].text;
             GameObject* g = find_path(a[0].text);
             if (!g) {
                 seen = "no object at that path";
                 return false;
             }
             for (auto& c : g->components()) {
                 if (!c->type()) continue;
                 if (const FieldInfo* f = c->type()->field("interactable")) {
                     seen = f->show(*c);
                     return seen == a[1].text;
                 }
             }
             seen = "no control at that path";
             return false;
         }},
        // The sprite an image (or a widget-kit sprite) at a path shows.
        {"sprite", {kPath, word("\"NAME\"")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = a[0].text + " shows sprite \"" + a[1].text + "\"";
             GameObject* g = find_path(a[0].text);
             if (!g) {
                 seen = "no object at that path";
                 return false;
             }
             if (auto* im = g->get_component<ui::Image>()) seen = "\"" + im->sprite + "\"";
             else if (auto* sp = g->get_component<widget::Sprite>()) seen = "\"" + sp->sprite_name + "\"";
             else seen = "no image at that path";
             return seen == "\"" + a[1].text + "\"";
         }},
    };
    return g;
}

}  // namespace dino
