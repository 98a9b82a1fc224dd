// Hostile bytes and messages: refused with a reason and counted, never a crash; an offender that
// goes on is cut off while other rooms go on unchanged.
#include <gtest/gtest.h>

#include "room_harness.h"

using namespace room_test;

namespace {

// Feeds the message codec and a running server core with damaged, forged and excessive input. The
// codec tests take a valid encoded message, spoil it and look for the reason that decode leaves in
// its string. The server tests send through client cores on a simulated network, often with
// send_raw to put arbitrary bytes on the wire, let the network run, and then read how often the
// server gave each reason. Each of them builds its own Net, so the exact counts start from
// nothing.
std::vector<uint8_t> bytes_of(const Msg& m) { return encode(m); }

// Fills the fields whatever the op, so those that an op puts on the wire carry real values. An op
// may leave the others out, and for that reason the round-trip test compares encoded bytes and not
// the messages themselves.
Msg sample(Op op) {
    Msg m;
    m.op = op;
    m.text = "Hra";
    m.text2 = "nick";
    m.number = 3;
    m.number2 = 1005;
    m.number3 = 7;
    m.flag = true;
    m.time = 1.5;
    m.time2 = 2.5;
    m.view = {scene_key("Hra"), 12};
    m.pos = {1, 2, 3};
    m.rot = {0, 0, 0, 1};
    m.args = {int32_t{1}, 2.5f, true, std::string("x"), eng::Vec3{1, 2, 3}, eng::Quat{}, PlayerRef{2}, ViewId{0, 1001}, std::monostate{}};
    m.props = {{"Kills", int32_t{1230}}, {"RefTime", 3.25f}};
    m.expected = {{"Kills", int32_t{0}}};
    m.names = {"map", "ai"};
    m.rooms = {RoomInfo{"T1", 2, 4, true, {{"MapName", std::string("Hra")}}}};
    m.players = {PlayerInfo{1, "ann", {{"TeamName", std::string("TEAM A")}}}};
    return m;
}

}  // namespace

TEST(RoomCodec, EveryMessageRoundTripsAndEveryCutOrExtraByteIsRefused) {
    // Op values run from 1 up to Count_, so an op added before Count_ is tested without a change
    // here.
    for (int o = 1; o < static_cast<int>(Op::Count_); ++o) {
        Msg m = sample(static_cast<Op>(o));
        auto b = encode(m);
        Msg back;
        std::string why;
        ASSERT_TRUE(decode(b, back, why)) << op_name(m.op) << ": " << why;
        EXPECT_EQ(encode(back), b) << op_name(m.op);
        // Each proper prefix must fail, from no bytes at all to one byte short; the full length is
        // valid and stays out of the loop.
        for (size_t cut = 0; cut < b.size(); ++cut) {
            std::vector<uint8_t> t(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(decode(t, back, why)) << op_name(m.op) << " cut at " << cut;
        }
        // The buffer grows only now, because the comparison and the cuts above need it intact.
        b.push_back(0);
        EXPECT_FALSE(decode(b, back, why));
        EXPECT_NE(why.find("trailing bytes"), std::string::npos) << why;
    }
}

TEST(RoomCodec, BadTagsLengthsFloatsAndVersionsAreRefusedWithAReason) {
    std::string why;
    Msg out;
    Msg call;
    call.op = Op::Call;
    call.text = "say";
    call.args = {2.5f};
    auto good = encode(call);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Works on a copy of the valid message, so a case differs from it in one byte and the reason
    // found belongs to that byte.
    auto with = [&](size_t at, uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    // Layout: version, op, text (2 + 3), number (4), view (8), arg count (2), tag, float (4)
    size_t tag_at = 2 + 5 + 4 + 8 + 2;
    // tag_at is 21, so the float fills bytes 22 to 25, lowest byte first. 2.5f is 0x40200000; the
    // two writes turn it into 0xffc00000, with all exponent bits set.
    auto nan = good;
    nan[tag_at + 4] = 0xff;
    nan[tag_at + 3] = 0xc0;  // quiet NaN bits in the float
    // Lengths are low byte first. Byte 2 set to 0x40 claims a text of 64 bytes in a message of 26,
    // hence "truncated"; byte 3 set to 0xf0 claims 0xf003, or 61443, which is refused for its
    // size. The count case claims 80 arguments where one follows.
    std::vector<Case> cases = {
        {"empty", {}, "truncated"},
        {"version", with(0, 9), "bad protocol version 9"},
        {"op", with(1, 200), "unknown op 200"},
        {"tag", with(tag_at, 42), "unknown value tag 42"},
        {"string length", with(2, 0x40), "truncated"},
        {"huge string", with(3, 0xf0), "string too long"},
        {"count", with(tag_at - 2, 0x50), "bad length"},
        {"non-finite", nan, "non-finite float"},
        {"oversized", std::vector<uint8_t>(5000, 1), "oversized packet"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(decode(c.bytes, out, why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST(RoomCleaning, ControlCharactersGoBadUtf8IsReplacedAndLengthIsCut) {
    // The literal is split after \xff because a hex escape would take the following b as one more
    // digit. The two control bytes vanish, "[31m" stays as plain text, 0xff becomes the three-byte
    // replacement character, and the valid two-byte letter is kept.
    std::string s = "ann\x01\x1b[31m\xff" "b\xc3\xa9";
    // The result tells whether the text was changed: true here, false for the valid text at the
    // end.
    EXPECT_TRUE(clean_text(s, 24));
    EXPECT_EQ(s, "ann[31m\xEF\xBF\xBD" "b\xc3\xa9");
    std::string longer(40, 'x');
    clean_text(longer, 24);
    EXPECT_EQ(longer.size(), 24u);
    std::string fine = "Dino \xc3\xa9";
    EXPECT_FALSE(clean_text(fine, 24));
}

TEST(RoomBadInput, HostileMessagesAreRefusedAndCounted) {
    Net n;
    Peer& a = n.in_room("a", "T1", true);
    Peer& lobby = n.online("l");
    Peer& raw = n.add("raw");
    raw.core->connect("0.9");
    // The network is pumped without polling raw's core, so the ping goes out ahead of the core's
    // own hello.
    n.clock += 0.01;
    n.net->pump();
    // Before its hello: anything but a hello is refused.
    Msg ping;
    ping.op = Op::Ping;
    raw.core->send_raw(bytes_of(ping));
    n.run();
    EXPECT_EQ(n.refusals("no handshake"), 1u);

    Msg call;
    call.op = Op::Call;
    call.view = {0, 4242};
    call.text = "say";
    call.args = {std::string("x")};
    lobby.core->send_raw(bytes_of(call));  // outside a room
    n.run();
    EXPECT_EQ(n.refusals("not in a room"), 1u);
    a.core->send_call({0, 4242}, "say", Target::All, {std::string("x")});  // no such object
    a.core->send_call({scene_key("Other"), 3}, "say", Target::All, {std::string("x")});
    n.run();
    EXPECT_EQ(n.refusals("unknown view"), 2u);
    ViewId v = a.core->allocate_view();
    // The object has to exist, or the calls below would all end as "unknown view". Each of them
    // then breaks one rule: an unlisted method, a wrong target, an int where a string belongs, and
    // a string of 65 characters.
    a.core->send_instantiate(v, "carno", {}, {}, 0);
    a.core->send_call(v, "nope", Target::All, {});
    a.core->send_call(v, "say", Target::AllBuffered, {std::string("x")});
    a.core->send_call(v, "say", Target::All, {int32_t{3}});
    a.core->send_call(v, "say", Target::All, {std::string(65, 'y')});
    n.run();
    EXPECT_EQ(n.refusals("call not in the table"), 1u);
    EXPECT_EQ(n.refusals("call to a wrong target"), 1u);
    EXPECT_EQ(n.refusals("bad call arguments"), 1u);
    EXPECT_EQ(n.refusals("string argument too long"), 1u);
    a.core->send_raw({1, 2, 3});
    n.run();
    EXPECT_EQ(n.refusals("malformed packet"), 1u);
    EXPECT_TRUE(a.core->in_room());  // a few refusals do not cut a client off
}

TEST(RoomBadInput, AWrongProtocolVersionOrAnUnfinishedHandshakeEndsTheConnection) {
    Net n;
    Peer& old = n.add("old");
    old.core->connect("0.9");
    n.clock += 0.01;
    n.net->pump();
    // Byte 0 carries version 0 and byte 1 is set to the hello op, so the refusal is about the
    // version and not about a missing handshake.
    auto hello = encode(Msg{}, 0);
    hello[1] = static_cast<uint8_t>(Op::Hello);
    old.core->send_raw(hello);
    Peer& slow = n.add("slow");
    n.run(0.05);
    EXPECT_EQ(n.refusals("bad protocol version"), 1u);
    EXPECT_EQ(old.count("OnFailedToConnectToQuillon"), 1u);
    // `slow` never connects its core: the transport is there, no hello comes.
    auto t = n.net->connect();
    n.run(6);
    EXPECT_EQ(n.refusals("unfinished handshake"), 1u);
    EXPECT_EQ(n.server->stats().connections, 0);
    (void)slow;
}

TEST(RoomBadInput, AnOffenderThatGoesOnIsCutOffWhileAnotherRoomIsUnchanged) {
    Net n;
    Peer& a = n.in_room("a", "Quiet", true);
    Peer& b = n.in_room("b", "Quiet", false);
    a.core->set_room_props({{"RefTime", 1.0f}});
    Peer& bad = n.in_room("bad", "Noisy", true);
    Peer& other = n.in_room("other", "Noisy", false);
    n.run();
    auto before = n.server->rooms();
    // The fixed seed gives the same junk on each run.
    std::mt19937 rng(3);
    for (int i = 0; i < 200 && bad.core->in_room(); ++i) {
        // The size is 1 to 64, never 0, so writing junk[0] below stays in bounds.
        std::vector<uint8_t> junk(1 + rng() % 64);
        for (auto& x : junk) x = static_cast<uint8_t>(rng());
        // A correct version byte lets the junk past the version check, to the checks behind it.
        junk[0] = kProtocolVersion;
        bad.core->send_raw(junk);
        // Random bytes may fail in different ways; this packet is too big in every round.
        bad.core->send_raw(std::vector<uint8_t>(5000, 7));
        n.run(0.01);
    }
    n.run();
    EXPECT_FALSE(bad.core->in_room());
    EXPECT_EQ(bad.count("OnDisconnectedFromQuillon"), 1u);
    EXPECT_EQ(n.server->stats().offenders, 1u);
    EXPECT_GT(n.refusals("oversized packet"), 0u);
    // The offender's room goes on with the one left; the other room is just as it was.
    auto after = n.server->rooms();
    ASSERT_EQ(after.size(), 2u);
    for (auto& r : after) {
        if (r.name == "Noisy") {
            EXPECT_EQ(r.players.size(), 1u);
            EXPECT_EQ(r.master, other.core->room()->local);
        } else {
            EXPECT_EQ(r.players.size(), 2u);
            EXPECT_EQ(std::get<float>(r.props.at("RefTime")), 1.0f);
        }
    }
    // Beyond keeping its old state, the quiet room must still carry a new change from a to b.
    a.core->set_room_props({{"RefTime", 2.0f}});
    n.run();
    EXPECT_EQ(std::get<float>(b.core->room()->props.at("RefTime")), 2.0f);
    (void)before;
}

TEST(RoomBadInput, AFloodOverTheRateBudgetIsRefused) {
    ServerSettings s;
    s.rate_per_second = 50;
    s.rate_burst = 20;
    Net n(s);
    Peer& a = n.in_room("a", "T1", true);
    Msg ping;
    ping.op = Op::Ping;
    // The burst allows 20 at once and 0.02 s at 50 a second adds about 1, so a good part of the 40
    // pings is over the budget.
    for (int i = 0; i < 40; ++i) a.core->send_raw(encode(ping));
    n.run(0.02);
    EXPECT_GT(n.refusals("over the rate budget"), 0u);
}
