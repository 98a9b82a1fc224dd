/*
 * Simulates a network inside one process: packets wait in per-connection queues sorted by due
 * time, with delay, jitter and loss applied as they are queued. Nothing arrives until pump() runs;
 * it announces new connections, hands due client packets to the server, then moves due server
 * packets to where poll() finds them. Time comes only from the clock passed in.
 */
#include <algorithm>

#include "platform/room/transport.h"

namespace room {

struct MemoryNetwork::End {
    MemoryNetwork* net = nullptr;
    ConnId id = 0;
    LinkFaults faults;
    bool announced = false, closed = false, vanished = false;
    double last_up = 0, last_down = 0;
    std::deque<std::pair<double, LinkEvent>> up, down;  // to the server, to the client
    std::deque<LinkEvent> ready;                          // arrived at the client
};

class MemoryClient final : public ClientTransport {
public:
    explicit MemoryClient(MemoryNetwork::End* e) : e_(e) {}
    // The client owns its End while the network keeps a bare pointer to it, so the entry has to
    // leave ends_ before the delete.
    ~MemoryClient() override {
        if (e_) close();
        if (e_ && e_->net) e_->net->ends_.erase(e_->id);
        delete e_;
    }
    void send(std::vector<uint8_t> bytes, bool reliable) override {
        if (!e_->net || e_->closed || e_->vanished) return;
        LinkEvent ev{LinkEvent::Packet, std::move(bytes)};
        e_->net->schedule(e_->up, std::move(ev), reliable, e_->faults, e_->last_up);
    }
    bool poll(LinkEvent& out) override {
        if (e_->ready.empty()) return false;
        out = std::move(e_->ready.front());
        e_->ready.pop_front();
        return true;
    }
    void close() override {
        if (e_->closed || !e_->net) return;
        LinkEvent ev{LinkEvent::Disconnected, {}};
        // Reliable, so it cannot be lost and lands behind the reliable packets already queued.
        e_->net->schedule(e_->up, std::move(ev), true, e_->faults, e_->last_up);
        e_->closed = true;
    }
    MemoryNetwork::End* end() const { return e_; }

private:
    MemoryNetwork::End* e_;
};

MemoryNetwork::MemoryNetwork(std::function<double()> clock, uint32_t seed) : clock_(std::move(clock)), rng_(seed) {}

MemoryNetwork::~MemoryNetwork() {
    // Clients may outlive the network; a null net turns their send() and close() into no-ops and
    // keeps their destructor away from ends_.
    for (auto& [id, e] : ends_) e->net = nullptr;
}

std::unique_ptr<ClientTransport> MemoryNetwork::connect(LinkFaults faults) {
    auto* e = new End;
    e->net = this;
    e->id = next_++;
    e->faults = faults;
    ends_[e->id] = e;
    return std::make_unique<MemoryClient>(e);
}

void MemoryNetwork::schedule(std::deque<std::pair<double, LinkEvent>>& q, LinkEvent e, bool reliable,
                             const LinkFaults& f, double& last_reliable) {
    double now = clock_();
    std::uniform_real_distribution<double> u(0, 1);
    if (!reliable && f.loss > 0 && u(rng_) < f.loss) return;
    double due = now + f.delay;
    if (reliable) {
        // Reliable due times never go down, which keeps their sending order. With delay 0.1 and
        // jitter 0.05, an unreliable packet sent at 2.0 is due between 2.1 and 2.15, a reliable
        // one at 2.1.
        due = std::max(due, last_reliable);
        last_reliable = due;
    } else if (f.jitter > 0) {
        due += u(rng_) * f.jitter;
    }
    // Keep the queue sorted by due time; equal times keep their order.
    auto it = std::upper_bound(q.begin(), q.end(), due, [](double d, const auto& p) { return d < p.first; });
    q.insert(it, {due, std::move(e)});
}

void MemoryNetwork::pump() {
    double now = clock_();
    std::vector<End*> ends;
    for (auto& [id, e] : ends_) ends.push_back(e);
    for (End* e : ends) {
        if (!e->announced && !e->vanished) {
            e->announced = true;
            if (server_) server_->connected(e->id);
            e->ready.push_back({LinkEvent::Connected, {}});
        }
        while (!e->up.empty() && e->up.front().first <= now) {
            LinkEvent ev = std::move(e->up.front().second);
            e->up.pop_front();
            if (!server_) continue;
            if (ev.kind == LinkEvent::Disconnected) server_->disconnected(e->id);
            else server_->received(e->id, ev.bytes);
            if (!ends_.count(e->id)) break;
        }
    }
    // Runs after the server's turn, so with no delay and an unchanged clock its replies are ready
    // in the same pump.
    for (auto& [id, e] : ends_)
        while (!e->down.empty() && e->down.front().first <= now) {
            e->ready.push_back(std::move(e->down.front().second));
            e->down.pop_front();
        }
}

// The client falls silent without a Disconnected event, so the server can notice only by its own
// timeouts.
void MemoryNetwork::vanish(ClientTransport& t) {
    auto* mc = dynamic_cast<MemoryClient*>(&t);
    if (!mc) return;
    mc->end()->vanished = true;
    mc->end()->closed = true;
    mc->end()->up.clear();
}

void MemoryNetwork::send(ConnId c, std::vector<uint8_t> bytes, bool reliable) {
    auto it = ends_.find(c);
    if (it == ends_.end() || it->second->vanished) return;
    End* e = it->second;
    schedule(e->down, {LinkEvent::Packet, std::move(bytes)}, reliable, e->faults, e->last_down);
}

void MemoryNetwork::close(ConnId c) {
    auto it = ends_.find(c);
    if (it == ends_.end()) return;
    End* e = it->second;
    // Stops client sends at once, while packets already on their way down still arrive.
    e->closed = true;
    schedule(e->down, {LinkEvent::Disconnected, {}}, true, e->faults, e->last_down);
}

}  // namespace room
