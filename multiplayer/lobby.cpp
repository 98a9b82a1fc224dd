/*
 * Runs the city lobby from connection to scene load. While `play2` is set, the per-frame update
 * reconnects when needed and keeps a copy of the room list, which the window then draws. Typed
 * names are cleaned before they are stored or sent, while room names, map names and failure causes
 * are made tag-proof before they are shown. The buttons only start a request; the room callbacks
 * finish it by loading the map's scene, hiding the loading label or setting a timed error. The
 * name window, its confirm gate, the label refresher and the overlay are small components that
 * share the stored player name and the room state.
 */
#include "multiplayer/lobby.h"

#include <cmath>
#include <random>

#include "multiplayer/wire.h"
#include "platform/describe.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/localization.h"
#include "shell/menu/menuskript.h"
#include "shell/stored_keys.h"

namespace gui = eng::gui;
namespace layout = eng::gui::layout;

namespace {

// Counts the first map too, whose name has no number, so the constructor's loop starts at 2 and
// ends at this value.
constexpr int kMaps = 19;
constexpr int kMapButtons = 8;
// Added to the clock when an error is set; the window drops the text on its first draw after that
// moment.
constexpr double kErrorSeconds = 4;
constexpr int kCreateButtonMaxRooms = 50;  // the create button shows while the service counts at most this many
constexpr const char* kSpriteOff = "Button Red A";
constexpr const char* kSpriteOn = "Button Blue A";

// ---- UTF-8 helpers

// Decodes one code point at s[i]; false (and len 1) for an invalid sequence.
bool decode(std::string_view s, size_t i, char32_t& cp, size_t& len) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons below.
    unsigned char c = static_cast<unsigned char>(s[i]);
    len = 1;
    if (c < 0x80) {
        cp = c;
        return true;
    }
    int more = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    // A sequence cut short by the end of the text fails here, before the loop could read past the
    // last byte.
    if (more < 0 || i + static_cast<size_t>(more) >= s.size()) return false;
    // Keeps the payload bits of the lead byte: five, four or three of them for one, two or three
    // following bytes. For E2 80 8B, 0xE2 gives 2, the next byte makes it 0x80 and the last
    // 0x200B.
    cp = c & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses values written with more bytes than they need, values above 0x10FFFF and the
    // surrogate range. E0 80 80, for example, decodes to 0 and fails as it is below 0x800.
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    // Set only on success: after a failure the caller moves on by one byte and tries again there,
    // so a bad byte does not swallow the valid text behind it.
    len = static_cast<size_t>(more) + 1;
    return true;
}

// Filters first, then trims, then cuts. The order matters: in a tab followed by " Ann", the space
// becomes an outer one only once the tab has been dropped.
std::string clean(std::string_view typed, size_t max_chars) {
    std::string out;
    for (size_t i = 0; i < typed.size();) {
        char32_t cp = 0;
        size_t len = 1;
        bool ok = decode(typed, i, cp, len);
        // Drops the control characters below 0x20, the delete character and the controls 0x80 to
        // 0x9F; everything else is copied with its original bytes.
        if (ok && !(cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))) out.append(typed.substr(i, len));
        i += len;
    }
    size_t b = out.find_first_not_of(' ');
    // Nothing but spaces, or nothing at all, gives an empty string; callers test for that and fall
    // back to another name.
    if (b == std::string::npos) return {};
    out = out.substr(b, out.find_last_not_of(' ') - b + 1);
    size_t chars = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Continuation bytes are not counted, so the cut below falls on the start of a character
        // and never splits one. With a limit of 2, "éab" (four bytes) is cut at byte 3 and gives
        // "éa".
        if ((static_cast<unsigned char>(out[i]) & 0xC0) == 0x80) continue;
        if (chars == max_chars) return out.substr(0, i);
        ++chars;
    }
    return out;
}

// Counts the bytes that are not continuation bytes, so "é" counts as one. The text is neither
// checked nor trimmed: four spaces count as 4.
int char_count(std::string_view s) {
    int n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Called when a join is tried and again in the room callbacks, so the key is already 0 when a
// created room's scene is loaded.
void single_online() {
    shell::keys::single.set(0);
}

// A string is returned as it stands; other value kinds take the room library's text form.
std::string wire_text(const room::Wire& w) {
    if (auto* s = std::get_if<std::string>(&w)) return *s;
    return room::to_text(w);
}

// Compares position by position, so the same rooms in a different order count as a change.
bool same_rooms(const std::vector<room::RoomInfo>& a, const std::vector<room::RoomInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const room::RoomInfo &x = a[i], &y = b[i];
        if (x.name != y.name || x.players != y.players || x.max_players != y.max_players || x.open != y.open ||
            x.lobby_props.size() != y.lobby_props.size())
            return false;
        // The property counts are equal by now, so finding each key of one room in the other is
        // enough to prove the key sets the same.
        for (auto& [k, v] : x.lobby_props) {
            auto it = y.lobby_props.find(k);
            if (it == y.lobby_props.end() || room::to_text(it->second) != room::to_text(v)) return false;
        }
    }
    return true;
}

// Entry n of each of these five tables belongs to language number n, so a new language must take
// the same position in all of them.
const std::vector<std::string> kCreate = {"CREATE CITY", "CRIAR CIDADE", "STADT SCHAFFEN", "TAO THANH PHO",
                                          "CREAR CIUDAD", "CREEZ LA VILLE", "SEHIR OLUSTUR", "CREA CITTA",
                                          "BUAT KOTA"};
const std::vector<std::string> kJoinRandom = {"-JOIN RANDOM", "JUNTAR ALEATORIO", "BEITRETEN ZUFALLS",
                                              "THAM GIA NGAU NHIEN", "UNIRSE AZAR", "REJOINDRE HASARD",
                                              "RASTGELE KATIL", "UNIRSI CASO", "BERGABUNG ACAK"};
const std::vector<std::string> kPlayerName = {"PLAYER NAME", "NOME JOGADOR", "SPIELERNAME", "TEN NGUOI CHOI",
                                              "NOMBRE JUGADOR", "NOM DE JOUEUR", "OYUNCU ISMI", "NOME GIOCATORE",
                                              "NAMA PEMAIN"};
const std::vector<std::string> kCityName = {"CITY NAME", "NOME CIDADE", "STADTNAME", "TEN THANH PHO",
                                            "NOMBRE CIUDAD", "NOM VILLE", "SEHIR ISMI", "NOME CITTA", "NAMA KOTA"};
const std::vector<std::string> kJoin = {"JOIN", "JUNTE", "BEITRETEN", "THAM GIA", "UNIRSE",
                                        "JOINDRE", "KATILMAK", "ADERIRE", "IKUT"};

// Set by the window's awake and cleared by its on_destroy; Instance gives null outside that span.
eng::Ref<PlayerNameWindow> g_name_window;

// The lobby's own numbers (generated names): apart from the shared generator, whose sequence the
// single-player worlds depend on, and different on every run so that two players' default room names
// differ.
std::mt19937& lobby_generator() {
    // Created and seeded on the first call, then shared by later calls, so reseeding it affects
    // every number drawn afterwards.
    static std::mt19937 g{std::random_device{}()};
    return g;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text helpers

namespace multiplayer {

// Both limits count characters, not bytes, and equal the limits of the matching text fields in the
// lobby window.
std::string clean_player_name(std::string_view typed) { return clean(typed, 24); }
std::string clean_room_name(std::string_view typed) { return clean(typed, 32); }

// The upper bound is excluded: (0, 999) gives 0 to 998. An empty or reversed range returns `min`,
// because the distribution requires its lower bound not to exceed its upper one.
int lobby_number(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, max_exclusive - 1)(lobby_generator());
}

void seed_lobby_numbers(uint32_t seed) { lobby_generator().seed(seed); }

// Only a '<' that opens one of these tags gets the break: "<b>Ann" becomes '<', the zero-width
// space and "b>Ann", while "a < b" stays unchanged.
std::string plain_text(std::string_view text) {
    // The controls read the tags <color...>, <size...>, <b> and <i> (and their closing forms): a
    // zero-width space after the '<' keeps such a run from being read as a tag.
    static const std::string kBreak = "\xE2\x80\x8B";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] != '<') continue;
        size_t close = text.find('>', i);
        // Without a later '>' there is no complete tag, so the '<' stays as it is.
        if (close == std::string_view::npos) continue;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        std::string_view name = !tag.empty() && tag.front() == '/' ? tag.substr(1) : tag;
        // color and size are matched by prefix because they carry a value, as in "color=red"; b
        // and i must match exactly, so "<bold>" is left alone.
        if (name.starts_with("color") || name == "b" || name == "i" || name.starts_with("size")) out += kBreak;
    }
    return out;
}

}  // namespace multiplayer

// ---------------------------------------------------------------------------------------------
// WorkerMenu

WorkerMenu::WorkerMenu() {
    poleNAzvuLevelu.push_back("Hra");
    for (int n = 2; n <= kMaps; ++n) poleNAzvuLevelu.push_back("Hra " + std::to_string(n));
    polePrekladu1 = kCreate;
    polePrekladu3 = kJoinRandom;
    polePrekladu4 = kPlayerName;
    polePrekladu5 = kCityName;
    polePrekladu6 = kJoin;
}

// Adds to whatever the field holds: the default "CITY " and the number 57 give "CITY  57" with two
// spaces, which the cleaning keeps since it trims only the ends.
void WorkerMenu::awake() { roomName += " " + std::to_string(multiplayer::lobby_number(0, 999)); }

void WorkerMenu::update() {
    if (!play2) return;
    if (!room::connected()) {
        room::State s = room::state();
        // A state already in transition is left to finish; without this test, every frame of a
        // running attempt would ask for another connection.
        if (s != room::State::Connecting && s != room::State::Initialising && s != room::State::Disconnecting)
            room::connect(std::string(multiplayer::kGameVersion));
        return;
    }
    const std::vector<room::RoomInfo>& now = room::room_list();
    // The copy is replaced only when a compared value differs. While offline this point is not
    // reached, so the last list stays.
    if (!same_rooms(now, allRooms)) allRooms = now;
}

std::string WorkerMenu::chosen_map() const {
    if (indexCheckboxu < 0 || indexCheckboxu >= static_cast<int>(poleNAzvuLevelu.size())) {
        // With 19 names, index 18 gives "Hra 19" and index 19 ends up here.
        eng::log::error("WorkerMenu: map index " + std::to_string(indexCheckboxu) + " outside the " +
                        std::to_string(poleNAzvuLevelu.size()) + " maps; the first map is used");
        return poleNAzvuLevelu.empty() ? std::string("Hra") : poleNAzvuLevelu[0];
    }
    return poleNAzvuLevelu[static_cast<size_t>(indexCheckboxu)];
}

// An empty `name` means the name typed in the window. `indexCheckboxu` must keep its value from
// this call until OnCreatedRoom: the map goes into the room's options here, and the scene is
// picked from the index again there.
void WorkerMenu::CreateRoom(std::string name) {
    std::string chosen = multiplayer::clean_room_name(name.empty() ? roomName : name);
    // Covers a passed name with nothing printable in it, which the first test let through because
    // it was not empty.
    if (chosen.empty()) chosen = multiplayer::clean_room_name(roomName);
    if (!room::create_room(chosen, multiplayer::city_room_options(chosen_map())))
        eng::log::warning("WorkerMenu: the room '" + chosen + "' cannot be created now (" +
                          room::state_name(room::state()) + ")");
}

void WorkerMenu::JoinRandom() {
    single_online();
    show_loading(true);
    // A false result means that the request was not started, so no callback is relied on and the
    // label is hidden here. Once it has started, the failure callbacks hide it.
    if (!room::join_random_room()) {
        eng::log::warning(std::string("WorkerMenu: no random join now (") + room::state_name(room::state()) + ")");
        show_loading(false);
    }
}

// Takes the name exactly as the room list gave it; the tag-proofed form drawn in the row may hold
// extra characters and would not match.
void WorkerMenu::join_listed(const std::string& name) {
    single_online();
    show_loading(true);
    if (!room::join_room(name)) {
        eng::log::warning("WorkerMenu: cannot join '" + name + "' now");
        show_loading(false);
    }
}

// The time left belongs to the `menuskript` on the same object; without one the text is formatted
// with 0.
std::string WorkerMenu::TimeToChooseRoomLocalized() const {
    auto* m = game_object().get_component<menuskript>();
    float left = m ? m->cas2 : 0.0f;
    return shell::LocalizationManager::Instance().Format(9005, left);
}

std::string WorkerMenu::PlayersOnlineLocalized() const {
    return shell::LocalizationManager::Instance().Format(9007, room::count_of_players(), room::count_of_rooms());
}

std::string WorkerMenu::label_of(const std::vector<std::string>& table) const {
    // The tables have the languages 0 to 8; the others read the English entry.
    int lang = shell::keys::language.get();
    // The index is checked against the table passed in, so a shorter table falls back to its first
    // entry and an empty one gives empty text.
    if (lang >= 0 && lang < static_cast<int>(table.size())) return table[static_cast<size_t>(lang)];
    return table.empty() ? std::string() : table[0];
}

std::string WorkerMenu::PLayerNameLocalized() const { return label_of(polePrekladu4); }

// An error set at second 10 is cleared by the first window draw after second 14, and a newer error
// restarts the time. An empty text clears the dialog at once and leaves the timer alone.
void WorkerMenu::SetErrorDialog(std::string text) {
    errorDialog = std::move(text);
    if (!errorDialog.empty()) timeToClearDialog = eng::Time::time() + kErrorSeconds;
}

// `k` counts from 1, sprites and maps from 0: button 3 lights sprite 2 and chooses "Hra 3". All
// sprites are switched off first so that only one stays lit, and the map is chosen even if the
// button has no sprite.
void WorkerMenu::map_button(int k) {
    for (auto& s : sprity)
        if (s) s->sprite_name = kSpriteOff;
    if (k - 1 < static_cast<int>(sprity.size()) && sprity[static_cast<size_t>(k - 1)])
        sprity[static_cast<size_t>(k - 1)]->sprite_name = kSpriteOn;
    indexCheckboxu = k - 1;
}

void WorkerMenu::show_loading(bool on) {
    if (loadinglabel) loadinglabel->set_active(on);
}

void WorkerMenu::OnCreatedRoom() {
    if (!play2) return;  // the lobby follows only rooms made while it is open
    show_loading(true);
    single_online();
    std::string scene = chosen_map();
    // Checked before loading, as the name comes from a table and may have no scene in the build.
    if (eng::scenes::index_of(scene) < 0) {
        eng::log::error("WorkerMenu: the room's map '" + scene + "' is not in the build; leaving the room");
        show_loading(false);
        // Remembers that this room is being left, so that OnJoinedRoom does not bring the loading
        // label back for it.
        leaving_ = room::leave_room(false);
        return;
    }
    room::load_level(scene);
}

// Loads no scene itself; for a room created here, OnCreatedRoom requests the load.
void WorkerMenu::OnJoinedRoom() {
    if (!play2 || leaving_) return;  // not a room being left (its map was missing)
    show_loading(true);
    single_online();
}

// Without this reset, the join callback of the next room would be ignored as well.
void WorkerMenu::OnLeftRoom() { leaving_ = false; }

void WorkerMenu::OnQuillonCreateRoomFailed(const room::Args&) {
    show_loading(false);
    SetErrorDialog("Error: Can't create room (room name maybe already used).");
}

void WorkerMenu::OnQuillonJoinRoomFailed(const room::Args& cause) {
    show_loading(false);
    // The reason is the second argument; with fewer than two, the message ends after its fixed
    // sentence.
    std::string why = cause.size() > 1 ? wire_text(cause[1]) : std::string();
    SetErrorDialog("Error: Can't join room (full or unknown room name). " + multiplayer::plain_text(why));
}

void WorkerMenu::OnQuillonRandomJoinFailed(const room::Args&) {
    show_loading(false);
    SetErrorDialog("Error: Can't join random room (none found).");
}

void WorkerMenu::OnDisconnectedFromQuillon() { eng::log::info("WorkerMenu: disconnected from the room service"); }

void WorkerMenu::OnFailedToConnectToQuillon(const room::Args& status) {
    // Stays set until "Try Again" is pressed; the window looks at it only while there is no
    // connection.
    connectFailed = true;
    std::string why = status.empty() ? std::string("unknown") : wire_text(status[0]);
    eng::log::warning("WorkerMenu: could not connect to the room service (" + why + "), server: " +
                      (room::uses_remote_server() ? "the remote room server" : "the in-process room server"));
}

void WorkerMenu::on_gui() {
    // The window belongs to the open lobby: the menu's own panels stay clear of it before the player
    // has chosen a map online and after going back.
    if (!show || !play2) return;
    draw_window();
}

// Offline it draws the connection notice and returns; online it draws the name rows, the status
// and the room list. Clicks are held in locals and acted on after their row has been closed, so an
// action cannot run inside a half-built row.
void WorkerMenu::draw_window() {
    if (Skin) gui::set_skin(Skin);
    // A copy, so the red bold text does not alter the skin's own label style.
    gui::Style warning = gui::skin().label;
    warning.text_color = eng::Color{1, 0, 0, 1};
    warning.font_style = gui::FontStyle::Bold;
    warning.font_size = 20;
    warning.font = CartoonFont;

    if (!room::connected()) {
        layout::space(150);
        if (!room::connecting()) layout::label("   Not connected. Please connect to WIFI", &warning);
        if (connectFailed) {
            layout::label("   Not connected. Please connect to WIFI", &warning);
            layout::space(30);
            if (layout::button("Try Again", nullptr, {gui::width(125)})) {
                connectFailed = false;
                room::connect(std::string(multiplayer::kGameVersion));
            }
        }
        return;
    }

    // The font is set on a copy because the skin may be shared with other windows. The copy is
    // made on each draw, so a language change shows at the next one.
    auto skin = std::make_shared<gui::Skin>(gui::skin());
    skin->font = shell::keys::language.get() == 1 ? ruskyFont : CartoonFont;
    gui::set_skin(skin);

    eng::Vec2 screen = eng::ui::screen_size();
    // Centred, then moved down by 50: on a 1280 by 720 screen the default 600 by 400 window starts
    // at 340, 210.
    eng::Rect area{(screen.x - WidthAndHeight.x) / 2, (screen.y - WidthAndHeight.y) / 2 + 50, WidthAndHeight.x,
                   WidthAndHeight.y};
    gui::box(area);
    layout::begin_area(area);
    layout::space(40);

    layout::begin_horizontal();
    layout::label(PLayerNameLocalized(), nullptr, {gui::width(150)});
    std::string nick = layout::text_field(room::nickname(), 24);
    // On an edit, the cleaned name goes both to the room service and to the stored key, so the two
    // stay alike.
    if (gui::changed()) {
        std::string cleaned = multiplayer::clean_player_name(nick);
        room::set_nickname(cleaned);
        shell::keys::player_name.set(cleaned);
    }
    layout::end_horizontal();

    layout::space(15);
    layout::begin_horizontal();
    layout::label(label_of(polePrekladu5), nullptr, {gui::width(150)});
    // Kept as typed, so that a space can be entered between words; CreateRoom cleans it when it is
    // used.
    roomName = layout::text_field(roomName, 32);
    gui::set_color(eng::Color{1, 0.92f, 0.016f, 1});
    bool random = layout::button(label_of(polePrekladu3), nullptr, {gui::width(150), gui::height(30)});
    // The colour applies to whatever is drawn next, so it must be set back or the following
    // controls would be yellow too.
    gui::set_color(eng::Color::white());
    layout::end_horizontal();
    if (random) JoinRandom();

    layout::space(15);
    if (!errorDialog.empty() && eng::Time::time() > timeToClearDialog) errorDialog.clear();
    if (!errorDialog.empty()) layout::label(errorDialog);
    layout::label(TimeToChooseRoomLocalized());
    layout::begin_horizontal();
    layout::label(PlayersOnlineLocalized());
    bool create = false;
    // Tests the service's own room count, not the length of the list below: at 50 the button is
    // drawn, at 51 it is not.
    if (room::count_of_rooms() <= kCreateButtonMaxRooms)
        create = layout::button(label_of(polePrekladu1), nullptr, {gui::width(150), gui::height(30)});
    layout::end_horizontal();
    if (create) CreateRoom("");

    layout::space(15);
    scrollPos = layout::begin_scroll_view(scrollPos);
    std::string join_name;
    if (allRooms.empty()) {
        layout::label("NO CITIES CREATED...");
    } else {
        for (const room::RoomInfo& r : allRooms) {
            layout::begin_horizontal(&gui::skin().box);
            layout::label(multiplayer::plain_text(r.name), nullptr, {gui::width(150)});
            // A room without the map property still gets its row, with an empty map label.
            auto map = r.lobby_props.find(std::string(multiplayer::kMapName));
            layout::label(map == r.lobby_props.end() ? std::string() : multiplayer::plain_text(wire_text(map->second)),
                          nullptr, {gui::width(135)});
            layout::label(std::to_string(r.players) + "/" + std::to_string(r.max_players), nullptr, {gui::width(60)});
            gui::set_color(eng::Color{0, 1, 0, 1});
            // Only the name is noted here. The join runs after the loop, the scroll view and the
            // area have ended.
            if (layout::button(label_of(polePrekladu6), nullptr, {gui::width(150)})) join_name = r.name;
            gui::set_color(eng::Color::white());
            layout::end_horizontal();
        }
    }
    layout::end_scroll_view();
    layout::end_area();
    if (!join_name.empty()) join_listed(join_name);
}

// Leaves out run-time state such as the room list, the scroll position and the current error.
void WorkerMenu::describe(eng::TypeBuilder<WorkerMenu>& t) {
    t.name("WorkerMenu")
        .field("loadinglabel", &WorkerMenu::loadinglabel)
        .field("Skin", &WorkerMenu::Skin)
        .field("ruskyFont", &WorkerMenu::ruskyFont)
        .field("CartoonFont", &WorkerMenu::CartoonFont)
        .field("WidthAndHeight", &WorkerMenu::WidthAndHeight)
        .field("roomName", &WorkerMenu::roomName)
        .field("connectFailed", &WorkerMenu::connectFailed)
        .field("poleNAzvuLevelu", &WorkerMenu::poleNAzvuLevelu)
        .field("indexCheckboxu", &WorkerMenu::indexCheckboxu)
        .field("sprity", &WorkerMenu::sprity)
        .field("polePrekladu1", &WorkerMenu::polePrekladu1)
        .field("polePrekladu3", &WorkerMenu::polePrekladu3)
        .field("polePrekladu4", &WorkerMenu::polePrekladu4)
        .field("polePrekladu5", &WorkerMenu::polePrekladu5)
        .field("polePrekladu6", &WorkerMenu::polePrekladu6)
        .field("play2", &WorkerMenu::play2)
        .field("show", &WorkerMenu::show)
        .method("JoinRandom", &WorkerMenu::JoinRandom)
        .method("CreateRoom", &WorkerMenu::CreateRoom)
        .method("a1", &WorkerMenu::a1)
        .method("a2", &WorkerMenu::a2)
        .method("a3", &WorkerMenu::a3)
        .method("a4", &WorkerMenu::a4)
        .method("a5", &WorkerMenu::a5)
        .method("a6", &WorkerMenu::a6)
        .method("a7", &WorkerMenu::a7)
        .method("a8", &WorkerMenu::a8)
        .method("OnCreatedRoom", &WorkerMenu::OnCreatedRoom)
        .method("OnJoinedRoom", &WorkerMenu::OnJoinedRoom)
        .method("OnLeftRoom", &WorkerMenu::OnLeftRoom)
        .method("OnDisconnectedFromQuillon", &WorkerMenu::OnDisconnectedFromQuillon);
    // These four callbacks take the service's arguments, so they are registered through
    // room::handler instead of as plain methods.
    room::handler(t, "OnQuillonCreateRoomFailed", &WorkerMenu::OnQuillonCreateRoomFailed);
    room::handler(t, "OnQuillonJoinRoomFailed", &WorkerMenu::OnQuillonJoinRoomFailed);
    room::handler(t, "OnQuillonRandomJoinFailed", &WorkerMenu::OnQuillonRandomJoinFailed);
    room::handler(t, "OnFailedToConnectToQuillon", &WorkerMenu::OnFailedToConnectToQuillon);
}

// ---------------------------------------------------------------------------------------------
// The name window and its gate

PlayerNameWindow* PlayerNameWindow::Instance() { return g_name_window.get(); }

// Hides the window until something shows it, and makes sure a stored name exists. A generated one
// runs from "DINO 1" to "DINO 9998" and is saved at once, so the next start finds the same name.
void PlayerNameWindow::awake() {
    g_name_window = this;
    game_object().set_active(false);
    std::string name = shell::keys::player_name.get();
    if (name.empty()) {
        name = "DINO " + std::to_string(multiplayer::lobby_number(1, 9999));
        shell::keys::player_name.set(name);
        eng::prefs::save();
    }
    if (InputText) InputText->set_text(name);
}

void PlayerNameWindow::on_destroy() {
    // A newer window may have taken the place already; it must not be cleared when the older one
    // goes.
    if (g_name_window.get() == this) g_name_window = nullptr;
}

void PlayerNameWindow::describe(eng::TypeBuilder<PlayerNameWindow>& t) {
    t.name("PlayerNameWindow").field("InputText", &PlayerNameWindow::InputText).method("Close", &PlayerNameWindow::Close);
}

// One to three characters leave the button as it was: typing up to three keeps it off, while
// deleting from four down to three keeps it on until the field is empty.
void VerifLogin::update() {
    if (!textlogin || !valider) return;
    int n = char_count(textlogin->text);
    if (n >= 4) valider->interactable = true;
    else if (n == 0) valider->interactable = false;
}

void VerifLogin::Login() {
    if (!textlogin) {
        eng::log::warning("VerifLogin: no name input");
        return;
    }
    std::string name = multiplayer::clean_player_name(textlogin->text);
    // The gate counts raw characters, so four spaces enable the button and still arrive here as an
    // empty name; the stored name is used then.
    if (name.empty()) {
        eng::log::warning("VerifLogin: the typed name has no printable characters; the stored name stays");
        name = shell::keys::player_name.get();
    }
    // Shows the player the name that is really used, which can differ from the typed one after
    // cleaning.
    textlogin->set_text_without_notify(name);
    if (connQuillon) connQuillon->ConnexionLogin(name);
    else eng::log::warning("VerifLogin: no connexion in this scene");
}

void VerifLogin::describe(eng::TypeBuilder<VerifLogin>& t) {
    t.name("VerifLogin")
        .field("textlogin", &VerifLogin::textlogin)
        .field("valider", &VerifLogin::valider)
        .field("connQuillon", &VerifLogin::connQuillon)
        .method("Login", &VerifLogin::Login);
}

// ---------------------------------------------------------------------------------------------
// Labels, overlay, seats

void LobbyLabels::on_enable() {
    // Searched for only when the scene did not set it; the result is kept for later enables.
    if (!menu) menu = eng::find_object_of_type<WorkerMenu>(true);
    // Refreshes at once and then twice a second. The call goes by name, so "Refresh" must match
    // the method name registered in describe.
    invoke_repeating("Refresh", 0, 0.5f);
}

// Stops the repetition; otherwise each new enable would add another one beside it.
void LobbyLabels::on_disable() { cancel_invoke("Refresh"); }

void LobbyLabels::Refresh() {
    if (!menu) return;
    if (TimeToChooseRoom) TimeToChooseRoom->set_text(menu->TimeToChooseRoomLocalized());
    if (PlayersOnline) PlayersOnline->set_text(menu->PlayersOnlineLocalized());
}

void LobbyLabels::describe(eng::TypeBuilder<LobbyLabels>& t) {
    t.name("LobbyLabels")
        .field("TimeToChooseRoom", &LobbyLabels::TimeToChooseRoom)
        .field("PlayersOnline", &LobbyLabels::PlayersOnline)
        .field("menu", &LobbyLabels::menu)
        .method("Refresh", &LobbyLabels::Refresh);
}

void ShowStatus::awake() { shown_since_ = eng::Time::time(); }

void ShowStatus::on_gui() {
    if (room::in_room()) {
        // Once in a room the overlay turns itself off, and nothing in this class turns it on
        // again.
        set_enabled(false);
        return;
    }
    if (Skin) gui::set_skin(Skin);
    const gui::Skin& skin = gui::skin();
    // The text uses the skin's first custom style, or the label style if the skin has none.
    const gui::Style* dots_style = skin.custom_styles.empty() ? &skin.label : &skin.custom_styles[0];
    eng::Vec2 screen = eng::ui::screen_size();
    // Adds a dot every third of a second and starts over after three: 0.7 s gives 2.1 and so two
    // dots, while 1.5 s gives 4.5, which wraps to 0.5 and shows none.
    int d = static_cast<int>(std::floor(std::fmod((eng::Time::time() - shown_since_) * 3, 4.0)));
    std::string text = "Connecting";
    for (int i = 0; i < d; ++i) text += " .";
    layout::begin_area({(screen.x - 400) / 2, (screen.y - 100) / 2, 400, 100}, {}, &skin.box);
    layout::label("");
    layout::label(text, dots_style);
    layout::end_area();
}

void ShowStatus::describe(eng::TypeBuilder<ShowStatus>& t) { t.name("ShowStatus").field("Skin", &ShowStatus::Skin); }

void GetAvatarPlayerInRoom::describe(eng::TypeBuilder<GetAvatarPlayerInRoom>& t) {
    t.name("GetAvatarPlayerInRoom").field("avatar", &GetAvatarPlayerInRoom::avatar);
}
