#include "multiplayer/members.h"

#include "platform/describe.h"
#include "platform/ui.h"

// Not built yet: the bodies below only keep the types loadable in scenes.

ManageListMembers* ManageListMembers::instance = nullptr;

void ManageListMembers::awake() { instance = this; }
void ManageListMembers::on_destroy() {
    if (instance == this) instance = nullptr;
}
void ManageListMembers::launch() {}
void ManageListMembers::Join(room::PlayerRef, std::string) {}
void ManageListMembers::RpcAddPlayerToList() {}
void ManageListMembers::CheckList(room::PlayerRef) {}
void ManageListMembers::CmdAddPlayerToList(room::PlayerRef, std::string, bool, int, const room::MessageInfo&) {}
void ManageListMembers::RpcClearList(const room::MessageInfo&) {}
void ManageListMembers::RpcAddPlayerToList2(std::string, room::PlayerRef, bool, int, const room::MessageInfo&) {}
void ManageListMembers::OnQuillonPlayerDisconnected(room::PlayerRef) {}
void ManageListMembers::OnDisconnectedFromQuillon() {}

void ManageListMembers::describe(eng::TypeBuilder<ManageListMembers>& t) {
    t.name("ManageListMembers")
        .field("ListMemberText", &ManageListMembers::ListMemberText)
        .field("TitleRoom", &ManageListMembers::TitleRoom);
}

void Chat::update() {}
void Chat::sendChatOfMaster(std::string) {}
void Chat::sendChatOfMasterViaBtn() {}
void Chat::SendMsgConnection(std::string) {}
void Chat::sendChatMaster(bool, std::string, std::string, const room::MessageInfo&) {}
void Chat::SendMsg(bool, std::string, std::string, const room::MessageInfo&) {}
void Chat::SendMsgConnectionMaster(std::string, const room::MessageInfo&) {}
void Chat::SendMsgConnectionAll(std::string, const room::MessageInfo&) {}
void Chat::OnQuillonPlayerConnected(room::PlayerRef) {}

void Chat::describe(eng::TypeBuilder<Chat>& t) {
    t.name("Chat")
        .field("myScrollRect", &Chat::myScrollRect)
        .field("TextSend", &Chat::TextSend)
        .field("TextChat", &Chat::TextChat)
        .field("TextSendObj", &Chat::TextSendObj)
        .method("sendChatOfMasterViaBtn", &Chat::sendChatOfMasterViaBtn)
        .method("SelectInputByClick", &Chat::SelectInputByClick);
}

namespace multiplayer {
void register_member_types() {
    eng::register_type<ManageListMembers>();
    eng::register_type<Chat>();
}
}  // namespace multiplayer
