// The table lobby's room panel: the member list and the chat, both relayed by the room's master client.
// Every client sends its registration or chat line to the master, which re-broadcasts it to the others;
// the master's own name is drawn in its own colour, and the master closes and hides a full table.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/room.h"

namespace eng {
template <class T> class TypeBuilder;
namespace ui {
class InputField;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace eng

// One member-list entry.
struct MPPlayer {
    int id = 0;              // the member's join index
    std::string pseudo;      // the member's nickname
    bool Master = false;     // the member was the master client when the entry was last written
    room::PlayerRef IDquillon;
};

// The room panel's member list (a networked component).
class ManageListMembers : public eng::Behaviour {
public:
    static ManageListMembers* instance;
    std::vector<MPPlayer> playersList;
    int PlayersInRoom = 0;
    eng::Ref<eng::ui::Text> ListMemberText;
    eng::Ref<eng::ui::Text> TitleRoom;

    void awake() override;
    void on_destroy() override;

    void launch();
    void Join(room::PlayerRef quillon, std::string pseudo);
    void RpcAddPlayerToList();
    void CheckList(room::PlayerRef idview);
    // Remote-call handlers.
    void CmdAddPlayerToList(room::PlayerRef uniqueID, std::string pse, bool master, int globalID,
                            const room::MessageInfo& info);
    void RpcClearList(const room::MessageInfo& info);
    void RpcAddPlayerToList2(std::string playerName, room::PlayerRef quillonID, bool isMaster, int idplayer,
                             const room::MessageInfo& info);
    // Room-service callbacks.
    void OnQuillonPlayerDisconnected(room::PlayerRef player);
    void OnDisconnectedFromQuillon();

    static void describe(eng::TypeBuilder<ManageListMembers>& t);

private:
    bool from_master(const room::MessageInfo& info, std::string_view call) const;
    void set_list_text(std::string text);
    void append_list_text(const std::string& line);
    void rebuild_text();  // the list's lines from the entries
    void set_title();
};

// The room panel's chat (a networked component).
class Chat : public eng::Behaviour {
public:
    eng::Ref<eng::ui::ScrollRect> myScrollRect;
    eng::Ref<eng::ui::InputField> TextSend;
    eng::Ref<eng::ui::Text> TextChat;
    eng::Ref<eng::GameObject> TextSendObj;
    std::string pseudo;
    bool isSelect = false;

    void update() override;

    void sendChatOfMaster(std::string msg);
    void sendChatOfMasterViaBtn();
    void SelectInputByClick() { isSelect = true; }
    void SendMsgConnection(std::string ignored);
    // Remote-call handlers.
    void sendChatMaster(bool master, std::string msg, std::string pse, const room::MessageInfo& info);
    void SendMsg(bool master, std::string msg, std::string pse, const room::MessageInfo& info);
    void SendMsgConnectionMaster(std::string pse, const room::MessageInfo& info);
    void SendMsgConnectionAll(std::string pse, const room::MessageInfo& info);
    // Room-service callback.
    void OnQuillonPlayerConnected(room::PlayerRef player);

    static void describe(eng::TypeBuilder<Chat>& t);

private:
    bool from_master(const room::MessageInfo& info, std::string_view call) const;
    void append(const std::string& text);
    void announce(const std::string& nick);  // the master's new-connection line to everyone
};

namespace multiplayer {
// Registers ManageListMembers and Chat. Idempotent.
void register_member_types();
}  // namespace multiplayer
