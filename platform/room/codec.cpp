/*
 * Turns a Msg into the bytes of one packet and back, with the text and value helpers that go with
 * it. encode and decode both ask fields_of which members an op carries and walk them in the same
 * fixed order, since nothing in the packet names a field. Writer appends little-endian bytes;
 * Reader takes them back, keeps the first failure and leaves it to its caller to check. decode
 * refuses a wrong version, an unknown op, a malformed value and bytes left over.
 */
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/room/protocol.h"

namespace room {

namespace {

// One bit for each optional member of Msg. The mask itself is not sent: both ends derive it from
// the op, so changing an op's set changes the wire format.
enum Field : uint32_t {
    F_TEXT = 1 << 0, F_TEXT2 = 1 << 1, F_NUM = 1 << 2, F_NUM2 = 1 << 3, F_NUM3 = 1 << 4, F_FLAG = 1 << 5,
    F_FLAG2 = 1 << 6, F_TIME = 1 << 7, F_TIME2 = 1 << 8, F_VIEW = 1 << 9, F_POS = 1 << 10, F_ROT = 1 << 11,
    F_ARGS = 1 << 12, F_PROPS = 1 << 13, F_EXPECTED = 1 << 14, F_NAMES = 1 << 15, F_ROOMS = 1 << 16,
    F_PLAYERS = 1 << 17,
};

// An op without a case falls through to 0 and travels as a bare two-byte header, its members
// silently dropped. The order of bits within a case means nothing: NickChanged lists F_NUM first,
// yet its text is written before its number.
uint32_t fields_of(Op op) {
    switch (op) {
        case Op::Hello: return F_TEXT | F_TEXT2;
        case Op::Welcome: return F_NUM | F_TIME;
        case Op::JoinLobby: case Op::LobbyJoined: case Op::JoinRandom: case Op::Left: return 0;
        case Op::RoomList: return F_NUM | F_NUM2 | F_NUM3 | F_ROOMS;
        case Op::CreateRoom: return F_TEXT | F_NUM | F_NUM2 | F_FLAG | F_FLAG2 | F_PROPS | F_NAMES;
        case Op::JoinRoom: return F_TEXT;
        case Op::JoinFailed: return F_TEXT | F_NUM | F_NUM2;
        case Op::Joined:
            return F_TEXT | F_TEXT2 | F_NUM | F_NUM2 | F_NUM3 | F_FLAG | F_FLAG2 | F_PROPS | F_NAMES | F_PLAYERS;
        case Op::LeaveRoom: return F_FLAG;
        case Op::PlayerJoined: return F_PLAYERS;
        case Op::PlayerLeft: return F_NUM | F_NUM2;
        case Op::SetProps: return F_NUM | F_PROPS | F_EXPECTED;
        case Op::PropsChanged: return F_NUM | F_NUM2 | F_PROPS;
        case Op::SetNick: return F_TEXT;
        case Op::NickChanged: return F_NUM | F_TEXT;
        case Op::Call: return F_VIEW | F_TEXT | F_NUM | F_ARGS;
        case Op::Instantiate: return F_VIEW | F_TEXT | F_POS | F_ROT | F_NUM | F_NUM2;
        case Op::Destroy: return F_VIEW;
        case Op::Stream: return F_VIEW | F_NUM | F_NUM2 | F_ARGS;
        case Op::LoadScene: return F_TEXT;
        case Op::SetFlags: return F_FLAG | F_FLAG2;
        case Op::Ping: return F_TIME;
        case Op::Pong: return F_TIME | F_TIME2;
        case Op::Refused: case Op::Bye: return F_TEXT;
        case Op::Count_: break;
    }
    return 0;
}

class Writer {
public:
    std::vector<uint8_t> out;
    void u8(uint8_t v) { out.push_back(v); }
    // Low byte first by shifting, so the host's byte order plays no part: 0x1234 becomes 34 12.
    void u16(uint16_t v) { u8(v & 0xff); u8(v >> 8); }
    void u32(uint32_t v) { for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i))); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    // The bit pattern is sent, so a finite float comes back exactly as it was.
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void f64(double v) {
        uint64_t b = std::bit_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(b >> (8 * i)));
    }
    // The length prefix has two bytes, so whatever lies past 65535 bytes is dropped. "hi" becomes
    // 02 00 68 69.
    void str(const std::string& s) {
        size_t n = std::min<size_t>(s.size(), 0xffff);
        u16(static_cast<uint16_t>(n));
        out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // The tag is the variant's index, and Reader::wire takes it for a WireKind, so the
    // alternatives of Wire and the values of WireKind must keep the same order. An absent value
    // matches no branch below and is its tag alone; an int takes five bytes.
    void wire(const Wire& w) {
        u8(static_cast<uint8_t>(w.index()));
        std::visit([this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) i32(v);
            else if constexpr (std::is_same_v<T, float>) f32(v);
            else if constexpr (std::is_same_v<T, bool>) u8(v ? 1 : 0);
            else if constexpr (std::is_same_v<T, std::string>) str(v);
            else if constexpr (std::is_same_v<T, eng::Vec3>) { f32(v.x); f32(v.y); f32(v.z); }
            else if constexpr (std::is_same_v<T, eng::Quat>) { f32(v.x); f32(v.y); f32(v.z); f32(v.w); }
            else if constexpr (std::is_same_v<T, PlayerRef>) i32(v.actor);
            else if constexpr (std::is_same_v<T, ViewId>) { u32(v.scene); u32(v.number); }
        }, w);
    }
    void props(const Props& p) {
        u16(static_cast<uint16_t>(p.size()));
        for (auto& [k, v] : p) { str(k); wire(v); }
    }
};

// A read that does not fit returns zero or empty, leaves at_ where it was and records a reason. A
// later, smaller read may still succeed, so nothing that was read counts until failed() has been
// checked. Bytes and limits are both borrowed and must outlive the reader.
class Reader {
public:
    Reader(std::span<const uint8_t> b, const CodecLimits& l) : b_(b), lim_(l) {}
    std::string reason;
    bool failed() const { return !reason.empty(); }
    // The first reason is kept, because later failures may only be its consequences. The false
    // lets need() pass the result straight on.
    bool fail(std::string r) { if (reason.empty()) reason = std::move(r); return false; }
    size_t left() const { return b_.size() - at_; }
    // Comparing with what is left cannot overflow, as adding n to at_ could.
    bool need(size_t n) { return left() >= n ? true : fail("truncated"); }
    uint8_t u8() { if (!need(1)) return 0; return b_[at_++]; }
    uint16_t u16() { if (!need(2)) return 0; uint16_t v = static_cast<uint16_t>(b_[at_] | (b_[at_ + 1] << 8)); at_ += 2; return v; }
    uint32_t u32() {
        if (!need(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b_[at_ + i]) << (8 * i);
        at_ += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // NaN and the infinities are refused here and in f64, so a message that decodes holds neither.
    // After a short read the bits are 0, a finite number, and the reason stays "truncated".
    float f32() {
        float f = std::bit_cast<float>(u32());
        if (!std::isfinite(f)) { fail("non-finite float"); return 0; }
        return f;
    }
    double f64() {
        if (!need(8)) return 0;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(b_[at_ + i]) << (8 * i);
        at_ += 8;
        double d = std::bit_cast<double>(v);
        if (!std::isfinite(d)) { fail("non-finite float"); return 0; }
        return d;
    }
    // The limit is tested before the bytes are asked for. The result is a copy, so it stays valid
    // after the packet's buffer is gone.
    std::string str() {
        uint16_t n = u16();
        if (failed()) return {};
        if (n > lim_.max_string) { fail("string too long"); return {}; }
        if (!need(n)) return {};
        std::string s(reinterpret_cast<const char*>(b_.data() + at_), n);
        at_ += n;
        return s;
    }
    // min_item_bytes is the smallest encoding one item can have, so a count that the rest of the
    // packet cannot hold is refused before the caller's loop starts. At 13 bytes a room, a claim
    // of 100 rooms needs at least 1300 bytes left.
    size_t count(size_t min_item_bytes) {
        uint16_t n = u16();
        if (failed()) return 0;
        if (n > lim_.max_items) { fail("too many items"); return 0; }
        if (static_cast<size_t>(n) * min_item_bytes > left()) { fail("bad length"); return 0; }
        return n;
    }
    Wire wire() {
        uint8_t tag = u8();
        if (failed()) return {};
        switch (static_cast<WireKind>(tag)) {
            case WireKind::None: return std::monostate{};
            case WireKind::Int: return i32();
            case WireKind::Float: return f32();
            case WireKind::Bool: {
                uint8_t v = u8();
                // Only 0 and 1 pass, so that a bool too has a single encoding.
                if (v > 1) fail("bad bool");
                return v == 1;
            }
            case WireKind::String: return str();
            // Separate declarators are evaluated from left to right. As arguments of one function
            // call the reads could run in any order and mix up the components.
            case WireKind::Vec3: { float x = f32(), y = f32(), z = f32(); return eng::Vec3{x, y, z}; }
            case WireKind::Quat: {
                float x = f32(), y = f32(), z = f32(), w = f32();
                eng::Quat q;
                q.x = x; q.y = y; q.z = z; q.w = w;
                return q;
            }
            case WireKind::Player: return PlayerRef{i32()};
            case WireKind::View: { uint32_t s = u32(), n = u32(); return ViewId{s, n}; }
        }
        // Every case above returns, so only a tag without a case gets here.
        fail("unknown value tag " + std::to_string(tag));
        return {};
    }
    Props props() {
        Props p;
        // The smallest entry is an empty key, two bytes of length, and an absent value, one byte
        // of tag.
        size_t n = count(3);
        for (size_t i = 0; i < n && !failed(); ++i) {
            std::string k = str();
            Wire v = wire();
            // Keys come in strictly increasing order (as they are written), so every map has one encoding.
            if (!failed() && !p.empty() && !(p.rbegin()->first < k)) fail("keys out of order");
            // The order test refuses a repeated key as well, since a key is not less than itself;
            // emplace therefore never meets one that is already there.
            if (!failed()) p.emplace(std::move(k), std::move(v));
        }
        return p;
    }

private:
    std::span<const uint8_t> b_;
    const CodecLimits& lim_;
    size_t at_ = 0;
};

}  // namespace

const char* kind_name(WireKind k) {
    switch (k) {
        case WireKind::None: return "absent";
        case WireKind::Int: return "int";
        case WireKind::Float: return "float";
        case WireKind::Bool: return "bool";
        case WireKind::String: return "string";
        case WireKind::Vec3: return "vector";
        case WireKind::Quat: return "quaternion";
        case WireKind::Player: return "player";
        case WireKind::View: return "object";
    }
    return "?";
}

// %g keeps six significant digits, so the text is for reading and not for parsing back: the float
// 1234567 prints as 1.23457e+06. Four such numbers with signs, exponents and punctuation fit in
// buf.
std::string to_text(const Wire& w) {
    char buf[96];
    switch (kind_of(w)) {
        case WireKind::None: return "(absent)";
        case WireKind::Int: return std::to_string(std::get<int32_t>(w));
        case WireKind::Float: std::snprintf(buf, sizeof buf, "%g", static_cast<double>(std::get<float>(w))); return buf;
        case WireKind::Bool: return std::get<bool>(w) ? "true" : "false";
        case WireKind::String: return "\"" + std::get<std::string>(w) + "\"";
        case WireKind::Vec3: {
            auto v = std::get<eng::Vec3>(w);
            std::snprintf(buf, sizeof buf, "(%g, %g, %g)", double(v.x), double(v.y), double(v.z));
            return buf;
        }
        case WireKind::Quat: {
            auto q = std::get<eng::Quat>(w);
            std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", double(q.x), double(q.y), double(q.z), double(q.w));
            return buf;
        }
        case WireKind::Player: return "#" + std::to_string(std::get<PlayerRef>(w).actor);
        case WireKind::View: {
            auto v = std::get<ViewId>(w);
            return "view " + std::to_string(v.scene) + ":" + std::to_string(v.number);
        }
    }
    return "?";
}

// The kinds must match before the values are looked at, so int 1 and float 1 differ. Floats are
// compared without tolerance: 0 equals -0, and a NaN equals nothing, not even itself.
bool wire_equal(const Wire& a, const Wire& b) {
    if (a.index() != b.index()) return false;
    if (auto* q = std::get_if<eng::Quat>(&a)) {
        auto& r = std::get<eng::Quat>(b);
        return q->x == r.x && q->y == r.y && q->z == r.z && q->w == r.w;
    }
    if (auto* v = std::get_if<eng::Vec3>(&a)) {
        auto& r = std::get<eng::Vec3>(b);
        return v->x == r.x && v->y == r.y && v->z == r.z;
    }
    return a == b;
}

// Measures by encoding, so the size cannot drift from what Writer really sends. The tag and the
// length prefix count: "abc" gives 1 + 2 + 3 = 6.
size_t wire_size(const Wire& w) {
    Writer wr;
    wr.wire(w);
    return wr.out.size();
}

// The product wraps at 32 bits, and the bytes are taken as unsigned, so the key does not depend on
// whether char is signed. A result of 0 is turned into 1, which leaves 0 free as a value no name
// can have.
uint32_t scene_key(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h ? h : 1;
}

const char* target_name(Target t) {
    switch (t) {
        case Target::All: return "all";
        case Target::Others: return "others";
        case Target::MasterClient: return "master client";
        case Target::AllBuffered: return "all, buffered";
    }
    return "?";
}

const char* op_name(Op op) {
    // Indexed by the op's number, so a new op needs its name at the same position as in the enum.
    // Entry 0 is a filler, as decode accepts no op 0.
    static const char* names[] = {"?", "hello", "welcome", "join lobby", "lobby joined", "room list", "create room",
                                  "join room", "join random", "join failed", "joined", "leave room", "left",
                                  "player joined", "player left", "set properties", "properties changed",
                                  "set nickname", "nickname changed", "call", "instantiate", "destroy", "stream",
                                  "load scene", "set flags", "ping", "pong", "refused", "bye"};
    auto i = static_cast<size_t>(op);
    return i < sizeof names / sizeof names[0] ? names[i] : "?";
}

// The header is version, then op; the members follow in the order of the lines below. A Ping is 2
// + 8 = 10 bytes. decode accepts only kProtocolVersion, so a packet made with another version is
// refused there.
std::vector<uint8_t> encode(const Msg& m, uint8_t version) {
    Writer w;
    w.u8(version);
    w.u8(static_cast<uint8_t>(m.op));
    uint32_t f = fields_of(m.op);
    if (f & F_TEXT) w.str(m.text);
    if (f & F_TEXT2) w.str(m.text2);
    if (f & F_NUM) w.i32(m.number);
    if (f & F_NUM2) w.i32(m.number2);
    if (f & F_NUM3) w.i32(m.number3);
    if (f & F_FLAG) w.u8(m.flag);
    if (f & F_FLAG2) w.u8(m.flag2);
    if (f & F_TIME) w.f64(m.time);
    if (f & F_TIME2) w.f64(m.time2);
    if (f & F_VIEW) { w.u32(m.view.scene); w.u32(m.view.number); }
    if (f & F_POS) { w.f32(m.pos.x); w.f32(m.pos.y); w.f32(m.pos.z); }
    if (f & F_ROT) { w.f32(m.rot.x); w.f32(m.rot.y); w.f32(m.rot.z); w.f32(m.rot.w); }
    if (f & F_ARGS) {
        w.u16(static_cast<uint16_t>(m.args.size()));
        for (auto& a : m.args) w.wire(a);
    }
    if (f & F_PROPS) w.props(m.props);
    if (f & F_EXPECTED) w.props(m.expected);
    if (f & F_NAMES) {
        w.u16(static_cast<uint16_t>(m.names.size()));
        for (auto& n : m.names) w.str(n);
    }
    if (f & F_ROOMS) {
        w.u16(static_cast<uint16_t>(m.rooms.size()));
        for (auto& r : m.rooms) {
            w.str(r.name);
            w.i32(r.players);
            w.i32(r.max_players);
            w.u8(r.open);
            w.props(r.lobby_props);
        }
    }
    if (f & F_PLAYERS) {
        w.u16(static_cast<uint16_t>(m.players.size()));
        for (auto& p : m.players) {
            w.i32(p.actor);
            w.str(p.nick);
            w.props(p.props);
        }
    }
    // out is a member of a local, not a local itself, so without the move the whole buffer would
    // be copied.
    return std::move(w.out);
}

// m is reset first and filled as the reading goes, so after a false it may hold half a message and
// must not be used. reason is written only on failure.
bool decode(std::span<const uint8_t> bytes, Msg& m, std::string& reason, const CodecLimits& lim) {
    m = Msg{};
    if (bytes.size() > lim.max_packet) { reason = "oversized packet"; return false; }
    // Must come before the two header bytes are indexed.
    if (bytes.size() < 2) { reason = "truncated"; return false; }
    if (bytes[0] != kProtocolVersion) { reason = "bad protocol version " + std::to_string(bytes[0]); return false; }
    // With 0 and everything from Count_ upwards refused, the cast below gives a number inside the
    // enum's range.
    if (bytes[1] == 0 || bytes[1] >= static_cast<uint8_t>(Op::Count_)) {
        reason = "unknown op " + std::to_string(bytes[1]);
        return false;
    }
    m.op = static_cast<Op>(bytes[1]);
    Reader r(bytes.subspan(2), lim);
    auto flag = [&r] {
        uint8_t v = r.u8();
        if (v > 1) r.fail("bad bool");
        return v == 1;
    };
    // Each line has its twin at the same place in encode. If one is moved or left out on one side,
    // the members after it are read from the wrong bytes, often without an error at that point.
    uint32_t f = fields_of(m.op);
    if (f & F_TEXT) m.text = r.str();
    if (f & F_TEXT2) m.text2 = r.str();
    if (f & F_NUM) m.number = r.i32();
    if (f & F_NUM2) m.number2 = r.i32();
    if (f & F_NUM3) m.number3 = r.i32();
    if (f & F_FLAG) m.flag = flag();
    if (f & F_FLAG2) m.flag2 = flag();
    if (f & F_TIME) m.time = r.f64();
    if (f & F_TIME2) m.time2 = r.f64();
    if (f & F_VIEW) { m.view.scene = r.u32(); m.view.number = r.u32(); }
    if (f & F_POS) { m.pos.x = r.f32(); m.pos.y = r.f32(); m.pos.z = r.f32(); }
    if (f & F_ROT) { m.rot.x = r.f32(); m.rot.y = r.f32(); m.rot.z = r.f32(); m.rot.w = r.f32(); }
    if (f & F_ARGS) {
        // The smallest argument is an absent value, a single tag byte.
        size_t n = r.count(1);
        for (size_t i = 0; i < n && !r.failed(); ++i) m.args.push_back(r.wire());
    }
    if (f & F_PROPS) m.props = r.props();
    if (f & F_EXPECTED) m.expected = r.props();
    if (f & F_NAMES) {
        size_t n = r.count(2);
        for (size_t i = 0; i < n && !r.failed(); ++i) m.names.push_back(r.str());
    }
    if (f & F_ROOMS) {
        // 13 is the smallest room: 2 for the name's length, 4 + 4 for the two numbers, 1 for the
        // flag and 2 for the property count. It must follow any change to what encode writes per
        // room.
        size_t n = r.count(13);
        for (size_t i = 0; i < n && !r.failed(); ++i) {
            RoomInfo ri;
            ri.name = r.str();
            ri.players = r.i32();
            ri.max_players = r.i32();
            ri.open = flag();
            ri.lobby_props = r.props();
            m.rooms.push_back(std::move(ri));
        }
    }
    if (f & F_PLAYERS) {
        // 8 is the smallest player: 4 for the actor, 2 for the nick's length and 2 for the
        // property count.
        size_t n = r.count(8);
        for (size_t i = 0; i < n && !r.failed(); ++i) {
            PlayerInfo p;
            p.actor = r.i32();
            p.nick = r.str();
            p.props = r.props();
            m.players.push_back(std::move(p));
        }
    }
    // Unread bytes mean that the sender laid the message out differently, so the packet is refused
    // even though each member parsed.
    if (!r.failed() && r.left() != 0) r.fail("trailing bytes");
    if (r.failed()) {
        reason = r.reason + " in " + op_name(m.op);
        return false;
    }
    return true;
}

// Strict: an empty string passes, while overlong forms, surrogates, stray continuation bytes and a
// sequence cut off at the end do not.
bool valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits give the length of the sequence; 0 marks a byte that cannot start one,
        // such as a continuation byte.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
        for (size_t k = 1; k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // The minimum for each length rejects overlong forms: C0 AF decodes to 0x2F, which one
        // byte could hold. ED A0 80 decodes to 0xD800, a surrogate.
        if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10ffff ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += n;
    }
    return true;
}

// Cuts to max_chars code points, not bytes, and returns true when anything was altered. The result
// can be longer in bytes than the input, as one bad byte becomes a three-byte replacement mark.
bool clean_text(std::string& s, size_t max_chars) {
    std::string out;
    out.reserve(s.size());
    size_t chars = 0, i = 0;
    bool changed = false;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n != 0 && i + n <= s.size() && valid_utf8(std::string_view(s).substr(i, n));
        if (!ok) {
            if (chars < max_chars) { out += "\xEF\xBF\xBD"; ++chars; }
            changed = true;
            // Moves on by one byte only, so good text behind a broken sequence survives: E2 82 41
            // gives two marks and then "A".
            ++i;
            continue;
        }
        // Covers the C0 controls, tab and newline among them, DEL, and U+0080 to U+009F, which are
        // encoded as C2 80 to C2 9F. They vanish without a mark and do not count towards
        // max_chars.
        bool control = n == 1 ? (c < 0x20 || c == 0x7f) : (n == 2 && c == 0xc2 && static_cast<unsigned char>(s[i + 1]) < 0xa0);
        if (control) {
            changed = true;
        } else if (chars < max_chars) {
            out.append(s, i, n);
            ++chars;
        } else {
            changed = true;
        }
        i += n;
    }
    s = std::move(out);
    return changed;
}

}  // namespace room
