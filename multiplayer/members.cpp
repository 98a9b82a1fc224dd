/*
 * Keeps the room's member list and its chat, both routed through the master client. A client sends
 * its registration or chat line to the master, which replaces the claimed name and flag with what
 * the room knows of the sender and broadcasts the result. Receivers accept such broadcasts only
 * from the current master. The master's list is the source: after each change it is sent out
 * whole, and the others rebuild their copy from it. Text from outside is cut to a limit when it
 * arrives and escaped when it is shown.
 */
#include "multiplayer/members.h"

#include <algorithm>

#include "multiplayer/table_lobby.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/ui.h"

using namespace eng;

namespace {

// Rich-text pieces of the list and the chat, as the panel draws them.
constexpr std::string_view kMasterTag = "<color=#a52a2aff>", kMemberTag = "<color=#add8e6ff>", kEnd = "</color>";
// Closes the colour opened for the name and opens the one for the message, so a chat line needs
// one closing tag at its very end.
constexpr std::string_view kMessageTag = " : </color><color=#ffffffff>";
constexpr std::string_view kNoticeHead = "<color=#ffa500ff><i>New connection </i></color><color=#add8e6ff><i>";
// Closes the italics and the colour that the head leaves open around the nickname.
constexpr std::string_view kNoticeTail = "</i></color>\n";

// The room service's limits on what these calls carry.
constexpr size_t kNickChars = 24, kMessageChars = 200, kRoomNameChars = 32;

// Outside text within a limit: control characters dropped, over-long text cut, both logged.
std::string cleaned(std::string s, size_t max_chars, std::string_view what) {
    // Works on this function's own copy and reports whether anything was changed, so clean text
    // passes without a log line.
    if (room::clean_text(s, max_chars))
        log::info(std::string(what) + " cleaned (control characters dropped or cut to " + std::to_string(max_chars) +
                  " characters)");
    return s;
}

// Outside text for a control: escaped where the control reads markup, so it shows as typed.
std::string as_typed(const ui::Text* t, const std::string& s) {
    // Without a control there is no telling how the text will be read, so it is escaped then too.
    return t && !t->rich_text ? s : ui::escape_rich_text(s);
}

// A line of the member list: the name, in the master's colour when `master`.
std::string member_line(const ui::Text* t, const std::string& name, bool master) {
    // The name is escaped before the colour is put around it, so only the tags added here act as
    // markup.
    std::string shown = as_typed(t, name);
    if (master) return std::string(kMasterTag) + shown + std::string(kEnd) + "\n";
    return shown + "\n";
}

// The nickname this client registers and chats under: the one typed at login, else the room's.
std::string local_pseudo() {
    // A name set at login wins over the room's. The master compares what is sent with the room's
    // nickname, so a difference shows up in its log.
    const std::string& nick = globalVariables::pseudo ? *globalVariables::pseudo : room::nickname();
    return cleaned(nick, kNickChars, "nickname");
}

// Null, with a log line naming the call, when the object has no view. Callers must test for it
// before sending.
room::RoomView* view_of(const Component& c, std::string_view call) {
    room::RoomView* v = room::RoomView::get(c);
    if (!v) log::warning(c.game_object().name() + ": no room view to send " + std::string(call) + " through");
    return v;
}

bool in_room_now(room::PlayerRef p) {
    // A message can be handled after its sender has left, so the master checks this before acting
    // on one.
    for (room::PlayerRef q : room::players())
        if (q == p) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ManageListMembers

ManageListMembers* ManageListMembers::instance = nullptr;

void ManageListMembers::awake() { instance = this; }
void ManageListMembers::on_destroy() {
    // Clears the pointer only if it is still this object's. When a newer list has woken before the
    // old one is destroyed, the newer one stays reachable.
    if (instance == this) instance = nullptr;
}

void ManageListMembers::set_list_text(std::string text) {
    if (ui::Text* t = ListMemberText.get()) t->set_text(std::move(text));
}

// Adds to what is shown without touching the lines before it. Where an existing line may have
// changed, rebuild_text is needed instead.
void ManageListMembers::append_list_text(const std::string& line) {
    if (ui::Text* t = ListMemberText.get()) t->text += line;
}

void ManageListMembers::set_title() {
    // The room's name is outside text as well, so it is cut and escaped like a nickname.
    if (ui::Text* t = TitleRoom.get())
        t->set_text("Table N°" + as_typed(t, cleaned(room::room_name(), kRoomNameChars, "room name")));
}

void ManageListMembers::launch() {
    // The local player registers through the same call to the master as everyone else, even when
    // this client is the master itself.
    Join(room::local_player(), local_pseudo());
    set_title();
}

void ManageListMembers::Join(room::PlayerRef quillon, std::string pseudo) {
    // The number of players present serves as the member's number, so the third to arrive gets 3.
    // It can stop matching when someone leaves, which is why CheckList numbers the list afresh.
    globalVariables::Myglobalid = room::room_player_count();
    room::RoomView* v = view_of(*this, "CmdAddPlayerToList");
    if (!v) return;
    // The values must keep the order of the handler's parameters. Name and master flag are claims
    // that the master checks.
    v->rpc("CmdAddPlayerToList", room::Target::MasterClient,
           {quillon, cleaned(std::move(pseudo), kNickChars, "nickname"), quillon == room::master_client(),
            int32_t{globalVariables::Myglobalid}});
}

void ManageListMembers::CmdAddPlayerToList(room::PlayerRef uniqueID, std::string pse, bool master, int globalID,
                                           const room::MessageInfo& info) {
    // Only the master keeps the list that counts. The role can pass to another client while a
    // message is on its way, so it is tested on arrival.
    if (!room::is_master_client()) {
        log::info("member list: a registration reached a client that is not the master; dropped");
        return;
    }
    // The member is the real sender, named and flagged as the room knows it.
    room::PlayerRef who = info.sender;
    if (!in_room_now(who)) {
        log::warning("member list: a registration from a player no longer in the room; dropped");
        return;
    }
    std::string name = cleaned(room::nick_of(who), kNickChars, "nickname");
    bool is_master = who == room::master_client();
    // The claims are compared for the log alone. The entry is built from the room's values either
    // way.
    if (uniqueID != who || pse != name || master != is_master)
        log::info("member list: registration of \"" + name + "\" claimed another handle, nickname or master flag; " +
                  "the room's are used");
    // The last free place has been taken, for example 4 of 4, so the room is hidden and closed.
    // CheckList opens it again when someone leaves.
    if (room::room_player_count() == room::room_max_players()) {
        room::set_room_visible(false);
        room::set_room_open(false);
    }
    PlayersInRoom = room::room_player_count();
    // Searched by player handle, not by name, because two members can have the same nickname.
    auto listed = std::find_if(playersList.begin(), playersList.end(), [&](const MPPlayer& p) { return p.IDquillon == who; });
    if (listed != playersList.end()) {
        // A second registration of a member updates its entry instead of listing it twice.
        log::info("member list: \"" + name + "\" registered again; its entry is updated");
        *listed = MPPlayer{globalID, name, is_master, who};
        // The name or flag of an existing line may differ now, so the whole text is written again.
        // A new member just adds a line at the end.
        rebuild_text();
    } else {
        playersList.push_back(MPPlayer{globalID, name, is_master, who});
        append_list_text(member_line(ListMemberText.get(), name, is_master));
    }
    // The whole list goes out, not just the new entry, so the member who has just arrived also
    // learns of those before it.
    RpcAddPlayerToList();
}

void ManageListMembers::RpcAddPlayerToList() {
    if (!room::is_master_client()) return;
    room::RoomView* v = view_of(*this, "RpcClearList");
    if (!v) return;
    // The clearing has to come first: receivers add each entry that follows without looking for
    // duplicates. The master is left out because its own list is already up to date.
    v->rpc("RpcClearList", room::Target::Others);
    for (const MPPlayer& p : playersList)
        v->rpc("RpcAddPlayerToList2", room::Target::Others, {p.pseudo, p.IDquillon, p.Master, int32_t{p.id}});
}

bool ManageListMembers::from_master(const room::MessageInfo& info, std::string_view call) const {
    if (room::is_master_client()) return false;  // the master's own re-broadcast, or a stale one
    // Compared with the master of this moment, so a broadcast from a former master is dropped
    // after the role has passed on.
    if (info.sender != room::master_client()) {
        log::warning("member list: " + std::string(call) + " from a client that is not the master; ignored");
        return false;
    }
    return true;
}

void ManageListMembers::RpcClearList(const room::MessageInfo& info) {
    if (!from_master(info, "RpcClearList")) return;
    // List and text are emptied together, since the entries that follow are appended to both.
    playersList.clear();
    set_list_text("");
}

void ManageListMembers::RpcAddPlayerToList2(std::string playerName, room::PlayerRef quillonID, bool isMaster,
                                            int idplayer, const room::MessageInfo& info) {
    if (!from_master(info, "RpcAddPlayerToList2")) return;
    // Cleaned again on this side, so the limit holds whatever the message carried.
    std::string name = cleaned(std::move(playerName), kNickChars, "nickname");
    // Appends without a search. The list stays free of repeats because each broadcast starts with
    // RpcClearList.
    playersList.push_back(MPPlayer{idplayer, name, isMaster, quillonID});
    append_list_text(member_line(ListMemberText.get(), name, isMaster));
}

void ManageListMembers::rebuild_text() {
    std::string text;
    // Lines follow the order of the list, the order in which append_list_text would have added
    // them.
    for (const MPPlayer& p : playersList) text += member_line(ListMemberText.get(), p.pseudo, p.Master);
    set_list_text(std::move(text));
}

void ManageListMembers::CheckList(room::PlayerRef idview) {
    if (!room::is_master_client()) return;
    // Undoes the closing done when the room filled up. If it is still full, visibility and access
    // are left alone.
    if (room::room_player_count() < room::room_max_players()) {
        room::set_room_visible(true);
        room::set_room_open(true);
    }
    auto last = std::find_if(playersList.rbegin(), playersList.rend(), [&](const MPPlayer& p) { return p.IDquillon == idview; });
    // A reverse iterator's base points one element further on, so it is advanced once before
    // converting. With three entries and a match on the last, last.base() is the end, while
    // std::next(last).base() is index 2, the entry itself.
    if (last != playersList.rend()) playersList.erase(std::next(last).base());
    else log::info("member list: a player who was not listed left");
    // Entries of players who are gone go too; players the list lacks (their registration went to a
    // master that left, or is still on its way) are listed from the room, in its join order.
    size_t before = playersList.size();
    // Catches others who left without being removed, for instance while another client was master.
    std::erase_if(playersList, [](const MPPlayer& p) { return !in_room_now(p.IDquillon); });
    if (playersList.size() != before) log::info("member list: entries of players no longer in the room removed");
    for (room::PlayerRef p : room::players()) {
        bool listed = std::any_of(playersList.begin(), playersList.end(), [&](const MPPlayer& e) { return e.IDquillon == p; });
        if (listed) continue;
        std::string name = cleaned(room::nick_of(p), kNickChars, "nickname");
        log::info("member list: \"" + name + "\" was not registered; listed from the room");
        // The number 0 and the false flag are placeholders, and the loop below fills in both for
        // every entry.
        playersList.push_back(MPPlayer{0, name, false, p});
    }
    PlayersInRoom = room::room_player_count();
    // Numbers run from 1 without gaps: if the second of three leaves, 1 and 3 become 1 and 2. The
    // master flag is worked out anew because the player who left may have been the master.
    for (size_t i = 0; i < playersList.size(); ++i) {
        playersList[i].id = static_cast<int>(i) + 1;
        playersList[i].Master = playersList[i].IDquillon == room::master_client();
    }
    // Names, order and master colour may all have changed, so the text is rebuilt before the list
    // is broadcast.
    rebuild_text();
    set_title();
    RpcAddPlayerToList();
}

void ManageListMembers::OnQuillonPlayerDisconnected(room::PlayerRef player) {
    // The notice can reach each client, but one list is enough: the master repairs its own and the
    // broadcast brings the rest into line.
    if (room::is_master_client()) CheckList(player);
}

void ManageListMembers::OnDisconnectedFromQuillon() {
    // The entries belong to the room that was left. Without clearing, they would stand in the list
    // of the next one.
    playersList.clear();
    set_list_text("");
}

void ManageListMembers::describe(TypeBuilder<ManageListMembers>& t) {
    t.name("ManageListMembers")
        .field("PlayersInRoom", &ManageListMembers::PlayersInRoom)
        .field("ListMemberText", &ManageListMembers::ListMemberText)
        .field("TitleRoom", &ManageListMembers::TitleRoom)
        .method("launch", &ManageListMembers::launch)
        .method("OnDisconnectedFromQuillon", &ManageListMembers::OnDisconnectedFromQuillon);
    // Each name must equal the text used in the matching rpc call, and the parameters must follow
    // the order of the values sent.
    room::handler(t, "CmdAddPlayerToList", &ManageListMembers::CmdAddPlayerToList);
    room::handler(t, "RpcClearList", &ManageListMembers::RpcClearList);
    room::handler(t, "RpcAddPlayerToList2", &ManageListMembers::RpcAddPlayerToList2);
    room::handler(t, "OnQuillonPlayerDisconnected", &ManageListMembers::OnQuillonPlayerDisconnected);
}

// ---------------------------------------------------------------------------------------------
// Chat

void Chat::update() {
    if (!input::get_key_down("Return")) return;
    ui::InputField* field = TextSend.get();
    // Return has two roles: the first press opens the field for typing, the next one sends the
    // text and closes it.
    if (!isSelect) {
        if (field) field->activate();
        isSelect = true;
        return;
    }
    isSelect = false;
    // The text is copied out before the field is emptied below. An empty field sends nothing, so
    // pressing Return twice just opens and closes it.
    std::string typed = field ? field->text : std::string();
    ui::clear_selection();
    if (!typed.empty()) sendChatOfMaster(typed);
    if (field) field->set_text("");
}

void Chat::sendChatOfMaster(std::string msg) {
    if (msg.empty()) return;
    msg = cleaned(std::move(msg), kMessageChars, "chat message");
    // Tested again because cleaning can remove everything, as with a message made of control
    // characters alone.
    if (msg.empty()) return;
    room::RoomView* v = view_of(*this, "sendChatMaster");
    if (!v) return;
    // Goes to the master even if this client is the master, so all lines take the same path and
    // are spread from one place.
    v->rpc("sendChatMaster", room::Target::MasterClient, {room::is_master_client(), msg, local_pseudo()});
    // Needed for the button, which calls this directly. The keyboard path empties the field
    // itself.
    if (ui::InputField* f = TextSend.get()) f->set_text("");
}

void Chat::sendChatOfMasterViaBtn() {
    ui::InputField* f = TextSend.get();
    if (!f) return;
    sendChatOfMaster(f->text);
}

// The argument is ignored, and the local nickname is sent in its place.
void Chat::SendMsgConnection(std::string) {
    if (room::RoomView* v = view_of(*this, "SendMsgConnectionMaster"))
        v->rpc("SendMsgConnectionMaster", room::Target::MasterClient, {local_pseudo()});
}

void Chat::sendChatMaster(bool master, std::string msg, std::string pse, const room::MessageInfo& info) {
    if (!room::is_master_client()) {
        log::info("chat: a line reached a client that is not the master; dropped");
        return;
    }
    // The name is looked up from the sender, so a line from someone who has left could not be
    // given a reliable one.
    if (!in_room_now(info.sender)) {
        log::warning("chat: a line from a player no longer in the room; dropped");
        return;
    }
    // The line goes out under the sender's name and master flag as the room knows them.
    std::string name = cleaned(room::nick_of(info.sender), kNickChars, "nickname");
    bool is_master = info.sender == room::master_client();
    if (master != is_master || pse != name)
        log::info("chat: a line claimed another nickname or master flag; the room's are used");
    // The sending client has cleaned the line already, but the master does not rely on that. A
    // line left empty goes no further.
    msg = cleaned(std::move(msg), kMessageChars, "chat message");
    if (msg.empty()) return;
    // Sent to everyone, the master included, so the master sees chat lines through SendMsg as well
    // and does not append them here.
    if (room::RoomView* v = view_of(*this, "SendMsg")) v->rpc("SendMsg", room::Target::All, {is_master, msg, name});
}

bool Chat::from_master(const room::MessageInfo& info, std::string_view call) const {
    // Unlike the check for the member list, this one lets the master's own broadcasts through,
    // because chat is sent to all and the master has to show it too.
    if (info.sender != room::master_client()) {
        log::warning("chat: " + std::string(call) + " from a client that is not the master; ignored");
        return false;
    }
    return true;
}

void Chat::append(const std::string& text) {
    if (ui::Text* t = TextChat.get()) t->text += text;
}

void Chat::SendMsg(bool master, std::string msg, std::string pse, const room::MessageInfo& info) {
    if (!from_master(info, "SendMsg")) return;
    // The receiver limits both texts once more before they are put on the panel.
    pse = cleaned(std::move(pse), kNickChars, "nickname");
    msg = cleaned(std::move(msg), kMessageChars, "chat message");
    const ui::Text* t = TextChat.get();
    // The flag picks the colour of the name, the message follows in its own, and both are escaped
    // so that typed markup stays plain text.
    append(std::string(master ? kMasterTag : kMemberTag) + as_typed(t, pse) + std::string(kMessageTag) + as_typed(t, msg) +
           std::string(kEnd) + "\n");
    // Scrolls the panel after the line was added, so that the newest entry at the end of the text
    // comes into view.
    if (ui::ScrollRect* s = myScrollRect.get()) s->set_vertical_normalized_position(0);
}

void Chat::announce(const std::string& nick) {
    // The connection notice can reach every client. Without this test, a room of four could show
    // the same notice several times.
    if (!room::is_master_client()) return;
    if (room::RoomView* v = view_of(*this, "SendMsgConnectionAll"))
        v->rpc("SendMsgConnectionAll", room::Target::All, {cleaned(nick, kNickChars, "nickname")});
}

void Chat::SendMsgConnectionMaster(std::string, const room::MessageInfo& info) {
    if (!room::is_master_client()) return;
    if (!in_room_now(info.sender)) return;
    // The text in the message is left unnamed and unused for this reason.
    announce(room::nick_of(info.sender));  // the sender's own name, whatever it claims
}

void Chat::SendMsgConnectionAll(std::string pse, const room::MessageInfo& info) {
    if (!from_master(info, "SendMsgConnectionAll")) return;
    // The head and tail are markup and stay as they are, while the nickname between them is
    // escaped.
    append(std::string(kNoticeHead) + as_typed(TextChat.get(), cleaned(std::move(pse), kNickChars, "nickname")) +
           std::string(kNoticeTail));
}

// Called for a new player on whichever clients get the notice; announce lets just the master pass
// it on.
void Chat::OnQuillonPlayerConnected(room::PlayerRef player) { announce(room::nick_of(player)); }

void Chat::describe(TypeBuilder<Chat>& t) {
    t.name("Chat")
        .field("myScrollRect", &Chat::myScrollRect)
        .field("TextSend", &Chat::TextSend)
        .field("TextChat", &Chat::TextChat)
        .field("TextSendObj", &Chat::TextSendObj)
        .field("isSelect", &Chat::isSelect)
        .method("sendChatOfMasterViaBtn", &Chat::sendChatOfMasterViaBtn)
        .method("SelectInputByClick", &Chat::SelectInputByClick);
    // The handlers taking a MessageInfo are sent without it. It carries the sender, on which the
    // checks for the master and for room membership depend.
    room::handler(t, "sendChatMaster", &Chat::sendChatMaster);
    room::handler(t, "SendMsg", &Chat::SendMsg);
    room::handler(t, "SendMsgConnectionMaster", &Chat::SendMsgConnectionMaster);
    room::handler(t, "SendMsgConnectionAll", &Chat::SendMsgConnectionAll);
    room::handler(t, "OnQuillonPlayerConnected", &Chat::OnQuillonPlayerConnected);
}

namespace multiplayer {
// Makes both components known to the engine by the names given in their describe functions.
void register_member_types() {
    eng::register_type<ManageListMembers>();
    eng::register_type<Chat>();
}
}  // namespace multiplayer
