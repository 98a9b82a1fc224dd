/*
 * Draws the online round's interface from the room's player properties. On start the root fills a
 * pool, takes five rows from it and lays them out; each update then re-reads the players, sorts
 * them by kills and rewrites the rows in use. The pause table is copied from the text on those
 * rows, so it depends on what the last update wrote. Updates do nothing until the rows have been
 * built, and references that are not set are skipped.
 */
#include "multiplayer/online_hud.h"

#include "multiplayer/match.h"
#include "multiplayer/wire.h"
#include "platform/describe.h"
#include "shell/localization.h"

using namespace eng;

namespace {

// The first two text labels on an object or below it (name, score).
std::vector<ui::Text*> first_two_texts(GameObject& g) {
    std::vector<ui::Text*> t = g.get_components_in_children<ui::Text>(true);
    // Search order decides the roles: the first label found takes the name, the second the score.
    if (t.size() > 2) t.resize(2);
    return t;
}

// Empty when the player has no properties or no such value. The sort then sees no order and the
// scoreboard shows a blank score, which differs from a score of 0.
std::optional<int32_t> kills_of(room::PlayerRef p) {
    const room::Props* props = room::props_of(p);
    if (!props) return std::nullopt;
    return room::get<int32_t>(*props, std::string(multiplayer::kKills));
}

// Nicknames and texts built from them are shown as they are, never read as markup.
void plain(ui::Text* t) {
    if (t) t->rich_text = false;
}

}  // namespace

namespace multiplayer {

std::vector<room::PlayerRef> sorted_by_kills(std::vector<room::PlayerRef> players) {
    // Insertion sort by neighbour swaps, which stays well defined although the comparison is not a
    // strict ordering; std::sort would not. Kills 2, 7, 5 become 7, 2, 5 and then 7, 5, 2. A
    // player without a value stops the walk: 3, none, 5 stays as it is, because 5 is only compared
    // with its neighbour.
    for (size_t i = 1; i < players.size(); ++i)
        for (size_t j = i; j > 0 && UIRootControllerMP::SortPlayers(players[j - 1], players[j]) > 0; --j)
            std::swap(players[j - 1], players[j]);
    return players;
}

}  // namespace multiplayer

// ---------------------------------------------------------------------------------------------
// Pools

namespace Pooling {

// Refills the free list from scratch. The list is cleared before the template check, so a missing
// template leaves it empty, as does a length of zero or less.
void Pool::Initialize(int length) {
    list.clear();
    GameObject* original = itemPrefab.get();
    if (!original) {
        log::warning(describe_self() + ": no item template; the pool stays empty");
        return;
    }
    for (int i = 0; i < length; ++i)
        if (GameObject* g = InitializeItem(*original)) list.emplace_back(g);
}

GameObject* Pool::GetItem() {
    for (auto it = list.begin(); it != list.end(); ++it) {
        GameObject* g = it->get();
        // An entry counts as free only while it is inactive, counting its parents too. Dead and
        // active entries are passed over but stay in the list.
        if (!g || g->active_in_hierarchy()) continue;
        g->set_active(true);
        // The erase invalidates the iterator, so the object was read out beforehand and the loop
        // ends here.
        list.erase(it);
        return g;
    }
    return nullptr;
}

// Null is ignored. The list is not searched for the item, so callers must return it once per
// GetItem; a second return would list it twice.
void Pool::ReturnItem(GameObject* item) {
    if (!item) return;
    list.emplace_back(item);
    item->set_active(false);
    log::info(describe_self() + ": " + std::to_string(list.size()) + " free objects");
}

// The clone shares the template's parent, sits at its local origin and starts inactive, which is
// what makes GetItem see it as free.
GameObject* Pool::InitializeItem(GameObject& original) {
    GameObject& g = eng::instantiate(original, original.transform().parent());
    g.transform().set_local_position(Vec3{});
    g.set_active(false);
    return &g;
}

void Pool::describe(TypeBuilder<Pool>& t) {
    t.name("Pooling.Pool").field("itemPrefab", &Pool::itemPrefab);
}

}  // namespace Pooling

// Keeps the template's place instead of moving to the origin: anchors, offset and size are copied
// when both objects have a rectangle, and the scale in any case. Unlike the base version it does
// not deactivate the clone, so GetItem can hand it out only if it is already inactive.
GameObject* UIPool::InitializeItem(GameObject& original) {
    Transform* parent = original.transform().parent();
    GameObject& g = eng::instantiate(original, original.transform().position(), original.transform().rotation(), parent);
    auto* from = original.get_component<ui::RectTransform>();
    auto* to = g.get_component<ui::RectTransform>();
    if (from && to) {
        to->anchor_min = from->anchor_min;
        to->anchor_max = from->anchor_max;
        to->anchored_position = from->anchored_position;
        to->size_delta = from->size_delta;
    }
    g.transform().set_local_scale(original.transform().local_scale());
    return &g;
}

void UIPool::describe(TypeBuilder<UIPool>& t) { t.name("UIPool").inherit<Pooling::Pool>(); }

// ---------------------------------------------------------------------------------------------
// A scoreboard row

namespace Skripty::UI {

void UIItem::awake() {
    rectTransform = get_component<ui::RectTransform>();
    image = get_component<ui::Image>();
    // The image marks a row in use: off here, on with SetName, off again with Reset.
    if (ui::Image* i = image.get()) i->set_enabled(false);
    plain(label.get());
    plain(labelScore.get());
}

void UIItem::SetName(std::string value) {
    if (ui::Text* l = label.get()) l->set_text(std::move(value));
    if (ui::Image* i = image.get()) i->set_enabled(true);
}

void UIItem::SetColor(Color c) {
    if (ui::Text* l = label.get()) l->color = c;
    if (ui::Text* s = labelScore.get()) s->color = c;
}

void UIItem::SetPosition(Vec3 v) {
    if (ui::RectTransform* r = rectTransform.get()) r->anchored_position = {v.x, v.y};
}

void UIItem::AddText(const std::string& value) {
    if (ui::Text* l = label.get()) l->text += value;
}

void UIItem::SetScore(std::string value) {
    if (ui::Text* s = labelScore.get()) s->set_text(std::move(value));
}

// Both getters read back the text on screen, which is the row's only record of its player; a
// missing label gives an empty string.
std::string UIItem::GetScore() const { return labelScore ? labelScore->text : std::string(); }
std::string UIItem::GetName() const { return label ? label->text : std::string(); }

void UIItem::Reset() {
    if (ui::Text* l = label.get()) l->set_text("");
    if (ui::Text* s = labelScore.get()) s->set_text("");
    if (ui::Image* i = image.get()) i->set_enabled(false);
}

void UIItem::describe(TypeBuilder<UIItem>& t) {
    t.name("Skripty.UI.UIItem")
        .field("label", &UIItem::label)
        .field("labelScore", &UIItem::labelScore)
        .method("Reset", &UIItem::Reset);
}

}  // namespace Skripty::UI

// ---------------------------------------------------------------------------------------------
// UIRootControllerMP

using Skripty::UI::UIItem;

// Negative puts a first: with 7 kills against 4 the result is 4 - 7 = -3. If either side has no
// value the two count as equal.
int UIRootControllerMP::SortPlayers(room::PlayerRef a, room::PlayerRef b) {
    auto ka = kills_of(a), kb = kills_of(b);
    if (!ka || !kb) return 0;
    return *kb - *ka;
}

void UIRootControllerMP::start() {
    build_rows();
    if (GameObject* room_object = find_with_tag("Room"))
        roomMultiplayerMenu = room_object->get_component<RoomMultiplayerMenu>();
    if (!roomMultiplayerMenu) log::warning(describe_self() + ": no match controller on an object tagged \"Room\"");
    if (GameObject* p = pauseScreen.get()) p->set_active(false);
    if (GameObject* f = finalScreen.get()) f->set_active(false);
    plain(leadingPlayer.get());
    if (GameObject* f = finalScreen.get()) plain(f->get_component_in_children<ui::Text>(true));
}

// Failing to find the pool leaves isInitialized false, which keeps update from touching the
// scoreboard.
void UIRootControllerMP::build_rows() {
    GameObject* panel = playersPanel.get();
    playersPool = panel ? panel->get_component<UIPool>() : nullptr;
    if (!playersPool) {
        log::warning(describe_self() + ": no UIPool on the players panel; no scoreboard");
        return;
    }
    playersPool->Initialize(kRows);
    for (int i = 0; i < kRows; ++i) {
        GameObject* g = playersPool->GetItem();
        UIItem* row = g ? g->get_component<UIItem>() : nullptr;
        if (!row) {
            log::warning(describe_self() + ": the pool ran out of scoreboard rows at row " + std::to_string(i + 1));
            // Rows placed so far are kept, and the scoreboard runs with fewer of them.
            break;
        }
        // Rows stack downwards: with offsetY at 27 they sit at 0, -27, -54, -81 and -108.
        row->SetPosition({0, -offsetY * static_cast<float>(i), 0});
        uiPlayers.emplace_back(row);
    }
    isInitialized = true;
}

void UIRootControllerMP::update() {
    if (!isInitialized) return;
    quillonPlayers = room::players();
    // Returning here also protects the front() call below, which needs at least one player.
    if (quillonPlayers.empty()) {
        if (!empty_logged_) log::info(describe_self() + ": no players in the room; the scoreboard keeps its rows");
        empty_logged_ = true;
        return;
    }
    empty_logged_ = false;
    size_t n = quillonPlayers.size();
    // Puts the first n rows in use without adding one twice. Three players use three rows; seven
    // still use five, and the sort makes those the top five.
    for (size_t a = 0; a < n && a < uiPlayers.size(); ++a) {
        bool there = false;
        for (auto& r : uiActivePlayers) there = there || r == uiPlayers[a];
        if (!there) uiActivePlayers.push_back(uiPlayers[a]);
    }
    quillonPlayers = multiplayer::sorted_by_kills(std::move(quillonPlayers));
    if (ui::Text* l = leadingPlayer.get()) l->set_text(room::nick_of(quillonPlayers.front()));
    // Trims from the back so that the rows left are still the topmost ones; going from five
    // players to three resets rows five and four.
    while (uiActivePlayers.size() > n) {
        if (UIItem* r = uiActivePlayers.back().get()) r->Reset();
        uiActivePlayers.pop_back();
    }
    const std::string& me = room::nickname();
    // Compares the names written by the previous update, as this update's names are set further
    // down.
    for (auto& r : uiActivePlayers)
        if (UIItem* row = r.get()) row->SetColor(row->GetName() == me ? Color::yellow() : Color::white());
    shell::LocalizationManager& texts = shell::LocalizationManager::Instance();
    for (size_t i = 0; i < n && i < uiActivePlayers.size(); ++i) {
        UIItem* row = uiActivePlayers[i].get();
        if (!row) continue;
        std::string s;
        // Without a kill value the string stays empty and wipes the score of whoever held the row
        // before.
        if (auto k = kills_of(quillonPlayers[i])) s = texts.Format(4005, std::to_string(*k));
        row->SetName(room::nick_of(quillonPlayers[i]));
        row->SetScore(std::move(s));
    }
}

void UIRootControllerMP::SetCountDown(std::string value) {
    if (ui::Text* c = countdown.get()) c->set_text(std::move(value));
}

void UIRootControllerMP::OnRoundEnded(std::string text) {
    // Logged first because the text is moved into the label below.
    log::info("round ended: " + text);
    if (GameObject* f = finalScreen.get()) {
        f->set_active(true);
        if (auto* label = f->get_component_in_children<ui::Text>(true)) {
            label->rich_text = false;
            label->set_text(std::move(text));
        }
    }
    // Hides the leader label's parent, so whatever else sits under that parent goes with it.
    if (ui::Text* l = leadingPlayer.get())
        if (Transform* parent = l->transform().parent()) parent->game_object().set_active(false);
}

// Opening takes a snapshot of the active rows, which is not refreshed while the screen is open;
// closing blanks the slots, so a later opening with fewer players shows no old names. The match
// controller is told on both.
void UIRootControllerMP::OnPause() {
    isPaused = !isPaused;
    if (GameObject* p = pauseScreen.get()) p->set_active(isPaused);
    if (isPaused) {
        for (size_t a = 0; a < uiActivePlayers.size() && a < results.size(); ++a) {
            UIItem* row = uiActivePlayers[a].get();
            GameObject* slot = results[a].get();
            if (!row || !slot) continue;
            auto t = first_two_texts(*slot);
            if (t.size() > 0) t[0]->set_text(row->GetName());
            if (t.size() > 1) t[1]->set_text(row->GetScore());
        }
    } else {
        for (auto& r : results)
            if (GameObject* slot = r.get())
                for (ui::Text* t : first_two_texts(*slot)) t->set_text("");
    }
    if (RoomMultiplayerMenu* m = roomMultiplayerMenu.get()) m->pausezovat();
}

void UIRootControllerMP::OnLeave() {
    if (RoomMultiplayerMenu* m = roomMultiplayerMenu.get()) m->LeaveRoom();
    else log::warning(describe_self() + ": no match controller to leave the room through");
    if (GameObject* p = pauseScreen.get()) p->set_active(false);
    if (ui::Button* b = pauseButton.get()) b->game_object().set_active(false);
}

// The pool, the row lists and the match controller are left out because start finds or fills them.
void UIRootControllerMP::describe(TypeBuilder<UIRootControllerMP>& t) {
    t.name("UIRootControllerMP")
        .field("countdown", &UIRootControllerMP::countdown)
        .field("playersPanel", &UIRootControllerMP::playersPanel)
        .field("pauseButton", &UIRootControllerMP::pauseButton)
        .field("pauseScreen", &UIRootControllerMP::pauseScreen)
        .field("leadingPlayer", &UIRootControllerMP::leadingPlayer)
        .field("finalScreen", &UIRootControllerMP::finalScreen)
        .field("results", &UIRootControllerMP::results)
        .field("offsetY", &UIRootControllerMP::offsetY)
        .method("SetCountDown", &UIRootControllerMP::SetCountDown)
        .method("OnRoundEnded", &UIRootControllerMP::OnRoundEnded)
        .method("OnPause", &UIRootControllerMP::OnPause)
        .method("OnLeave", &UIRootControllerMP::OnLeave);
}
