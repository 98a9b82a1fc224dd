/*
 * Carries the room protocol's packets over ENet, for the server and for the client. The server's
 * poll gives each new peer a numeric id, stores it both in a map and in the peer's data pointer,
 * and hands connects, packets and disconnects to server_ by that id. The client turns the same
 * ENet events into a queue of LinkEvent that its poll gives out one at a time. ENet does its work
 * inside these calls, so both ends must be polled regularly.
 */
#include <enet/enet.h>

#include <cstring>
#include <deque>
#include <map>

#include "platform/room/transport.h"

namespace room {

namespace {
constexpr size_t kChannels = 2;  // 0 reliable ordered, 1 unsequenced (streams)

// Remembers whether the start succeeded, so that the library is shut down only if it was started.
struct EnetInit {
    bool ok = false;
    EnetInit() { ok = enet_initialize() == 0; }
    ~EnetInit() {
        if (ok) enet_deinitialize();
    }
};
bool enet_ready() {
    // A function-local static runs once, on first use, so a failed start is remembered and not
    // tried again.
    static EnetInit init;
    return init.ok;
}

// ENet copies the bytes into the packet, so the vector may go away at once. An unreliable packet
// can be lost, or arrive after one that was sent later.
ENetPacket* make_packet(const std::vector<uint8_t>& bytes, bool reliable) {
    return enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
}
}  // namespace

// Ids start at 1 because a null data pointer, read back as 0, means that a peer has no connection
// here.
struct EnetServer::Impl {
    ENetHost* host = nullptr;
    std::map<ConnId, ENetPeer*> peers;
    ConnId next = 1;
};

EnetServer::EnetServer() : impl_(std::make_unique<Impl>()) {}
EnetServer::~EnetServer() {
    if (impl_->host) {
        // Notifies each peer at once and raises no event, so server_ hears nothing about these. It
        // has to precede the destruction of the host, which frees the peers.
        for (auto& [id, p] : impl_->peers) enet_peer_disconnect_now(p, 0);
        enet_host_destroy(impl_->host);
    }
}

bool EnetServer::listen(const std::string& bind_addr, uint16_t port, std::string& error) {
    if (!enet_ready()) {
        error = "the network library did not start";
        return false;
    }
    ENetAddress a;
    // A numeric address is tried first; only if that fails is the text resolved as a host name.
    if (enet_address_set_host_ip(&a, bind_addr.c_str()) != 0 && enet_address_set_host(&a, bind_addr.c_str()) != 0) {
        error = "bad bind address " + bind_addr;
        return false;
    }
    a.port = port;
    // 4095 is the most peers ENet allows in one host; the two zeros leave bandwidth unlimited.
    impl_->host = enet_host_create(&a, 4095, kChannels, 0, 0);
    if (!impl_->host) {
        error = "cannot bind " + bind_addr + ":" + std::to_string(port);
        return false;
    }
    ENetAddress got;
    // With port 0 the system picks a free one, so the real number is read back from the socket.
    if (enet_socket_get_address(impl_->host->socket, &got) == 0) port_ = got.port;
    else port_ = port;
    return true;
}

void EnetServer::poll(int wait_ms) {
    if (!impl_->host) return;
    ENetEvent ev;
    // Only this call waits, for at most wait_ms and only until something happens. The loop then
    // drains events already received without waiting again.
    int r = enet_host_service(impl_->host, &ev, static_cast<enet_uint32>(wait_ms));
    while (r > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                ConnId id = impl_->next++;
                // The id is entered in both places before server_ is told, so the handler can
                // already send to it or close it.
                impl_->peers[id] = ev.peer;
                ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                // Generous: a busy link is not a dead one. A silent player leaves by the room's
                // time-to-live (the server's own rule), long before this.
                enet_peer_timeout(ev.peer, 0, 10000, 30000);
                if (server_) server_->connected(id);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                auto id = static_cast<ConnId>(reinterpret_cast<uintptr_t>(ev.peer->data));
                // Id 0 belongs to a peer that close() has let go; its late packets are dropped.
                // The span points into the ENet packet and ends with the destroy below, which is
                // due in either case.
                if (id && server_) server_->received(id, std::span<const uint8_t>(ev.packet->data, ev.packet->dataLength));
                enet_packet_destroy(ev.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                auto id = static_cast<ConnId>(reinterpret_cast<uintptr_t>(ev.peer->data));
                // ENet reuses peer slots, so the old id must not stay behind. An id of 0 means
                // that close() ended the connection, and then server_ is not told. The entry is
                // erased before the call, so a send to this id from the handler does nothing.
                ev.peer->data = nullptr;
                if (id) {
                    impl_->peers.erase(id);
                    if (server_) server_->disconnected(id);
                }
                break;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
        r = enet_host_check_events(impl_->host, &ev);
    }
    // Sends what the handlers queued during the loop now, instead of at the next poll.
    enet_host_flush(impl_->host);
}

void EnetServer::send(ConnId c, std::vector<uint8_t> bytes, bool reliable) {
    auto it = impl_->peers.find(c);
    if (it == impl_->peers.end()) return;
    enet_peer_send(it->second, reliable ? 0 : 1, make_packet(bytes, reliable));
}

void EnetServer::close(ConnId c) {
    auto it = impl_->peers.find(c);
    if (it == impl_->peers.end()) return;
    // Detaches the id first, so whatever still arrives from this peer is ignored, while ENet
    // delivers the packets already queued before it disconnects.
    it->second->data = nullptr;
    enet_peer_disconnect_later(it->second, 0);
    impl_->peers.erase(it);
}

namespace {

class EnetClient final : public ClientTransport {
public:
    // Only starts the connection; Connected comes later through poll. A failure here is not thrown
    // but queued as Disconnected, so the caller handles it like a lost link.
    EnetClient(const std::string& host, uint16_t port) {
        if (!enet_ready()) {
            pending_.push_back({LinkEvent::Disconnected, {}});
            return;
        }
        host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
        ENetAddress a;
        if (!host_ || enet_address_set_host(&a, host.c_str()) != 0) {
            pending_.push_back({LinkEvent::Disconnected, {}});
            return;
        }
        a.port = port;
        peer_ = enet_host_connect(host_, &a, kChannels, 0);
        if (!peer_) pending_.push_back({LinkEvent::Disconnected, {}});
        else enet_peer_timeout(peer_, 0, 10000, 30000);
    }
    ~EnetClient() override {
        close();
        if (host_) enet_host_destroy(host_);
    }
    void send(std::vector<uint8_t> bytes, bool reliable) override {
        // Until the handshake is done, and after the link is lost, messages are dropped and not
        // kept for later.
        if (!peer_ || !up_) return;
        enet_peer_send(peer_, reliable ? 0 : 1, make_packet(bytes, reliable));
        enet_host_flush(host_);
    }
    bool poll(LinkEvent& out) override {
        // Events already queued are still given out after the link is gone. The caller repeats the
        // call until it returns false.
        service();
        if (pending_.empty()) return false;
        out = std::move(pending_.front());
        pending_.pop_front();
        return true;
    }
    void close() override {
        if (!peer_) return;
        if (up_) {
            // After what is queued has been acknowledged, so a last message (a goodbye) is not lost
            // with the connection; a short while at most.
            enet_peer_disconnect_later(peer_, 0);
            ENetEvent ev;
            // At most 50 waits of 5 ms, about a quarter of a second. Packets that arrive meanwhile
            // are discarded but still have to be freed.
            for (int i = 0; i < 50; ++i) {
                int r = enet_host_service(host_, &ev, 5);
                if (r < 0) break;
                if (r > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
                if (r > 0 && ev.type == ENET_EVENT_TYPE_DISCONNECT) {
                    // ENet has already reset the peer when it reports this, so the reset below is
                    // skipped.
                    peer_ = nullptr;
                    break;
                }
            }
        }
        if (!peer_) {
            up_ = false;
            return;
        }
        // Reached when no connection was up or the server did not answer in time. A reset tells
        // the other end nothing, and no Disconnected is queued for a close made by this side.
        enet_peer_reset(peer_);
        peer_ = nullptr;
        up_ = false;
    }

private:
    void service() {
        if (!host_ || !peer_) return;
        ENetEvent ev;
        while (host_ && enet_host_service(host_, &ev, 0) > 0) {
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    up_ = true;
                    pending_.push_back({LinkEvent::Connected, {}});
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    // The bytes are copied because the packet is destroyed before the event is
                    // read.
                    pending_.push_back({LinkEvent::Packet, std::vector<uint8_t>(ev.packet->data, ev.packet->data + ev.packet->dataLength)});
                    enet_packet_destroy(ev.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    pending_.push_back({LinkEvent::Disconnected, {}});
                    peer_ = nullptr;
                    up_ = false;
                    return;
                case ENET_EVENT_TYPE_NONE: break;
            }
        }
    }
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool up_ = false;
    std::deque<LinkEvent> pending_;
};

}  // namespace

std::unique_ptr<ClientTransport> connect_enet(const std::string& host, uint16_t port) {
    return std::make_unique<EnetClient>(host, port);
}

}  // namespace room
