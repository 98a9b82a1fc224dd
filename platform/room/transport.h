// Transports of the room service. A client side sends packets (reliable and ordered, or unreliable
// for streams) and polls events; a server side feeds a Server and carries what it sends.
//   MemoryNetwork  in one process, on an injected clock, with injectable loss, delay and reordering
//   EnetServer / connect_enet   UDP through ENet: channel 0 reliable ordered, channel 1 unsequenced
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/room/server.h"

namespace room {

struct LinkEvent {
    enum Kind { Connected, Packet, Disconnected } kind = Packet;
    std::vector<uint8_t> bytes;
};

class ClientTransport {
public:
    virtual ~ClientTransport() = default;
    virtual void send(std::vector<uint8_t> bytes, bool reliable) = 0;
    virtual bool poll(LinkEvent& e) = 0;  // false when nothing is waiting
    virtual void close() = 0;             // polite: the server hears of it
};

// Faults applied on the way, both directions. Reliable packets only wait (they stay in order and
// are never lost, as the real reliable channel guarantees); unreliable ones may be lost and reordered.
struct LinkFaults {
    double loss = 0;    // 0..1, unreliable packets
    double delay = 0;   // seconds, every packet
    double jitter = 0;  // extra random delay for unreliable packets (reorders them)
};

class MemoryNetwork final : public ServerLink {
public:
    explicit MemoryNetwork(std::function<double()> clock, uint32_t seed = 1);
    ~MemoryNetwork() override;
    void attach(Server* s) { server_ = s; }
    // A client end; it connects at the next pump. Faults may differ per client.
    std::unique_ptr<ClientTransport> connect(LinkFaults faults = {});
    // Delivers what is due, both ways.
    void pump();
    // The client end vanishes without a word (a killed process).
    void vanish(ClientTransport& t);

    void send(ConnId c, std::vector<uint8_t> bytes, bool reliable) override;
    void close(ConnId c) override;

    struct End;

private:
    void schedule(std::deque<std::pair<double, LinkEvent>>& q, LinkEvent e, bool reliable, const LinkFaults& f,
                  double& last_reliable);
    std::function<double()> clock_;
    Server* server_ = nullptr;
    std::mt19937 rng_;
    std::map<ConnId, End*> ends_;
    ConnId next_ = 1;
    friend class MemoryClient;
};

// ENet server: binds, then poll() services the host and feeds the server core.
class EnetServer final : public ServerLink {
public:
    EnetServer();
    ~EnetServer() override;
    // "127.0.0.1" and a port (0: any free one). False with a message when it cannot bind.
    bool listen(const std::string& bind_addr, uint16_t port, std::string& error);
    uint16_t port() const { return port_; }
    void attach(Server* s) { server_ = s; }
    void poll(int wait_ms);  // services the host once, waiting up to wait_ms for traffic
    void send(ConnId c, std::vector<uint8_t> bytes, bool reliable) override;
    void close(ConnId c) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Server* server_ = nullptr;
    uint16_t port_ = 0;
};

// An ENet client end to HOST:PORT; connects in the background of poll().
std::unique_ptr<ClientTransport> connect_enet(const std::string& host, uint16_t port);

}  // namespace room
