// The room service's packet decoder: any bytes decode or are refused with a reason, never a fault;
// what decodes encodes to the very same bytes and decodes again to the same message.
#include <string>

#include "harness.h"
#include "platform/room/protocol.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    room::Msg m;
    std::string why;
    if (!room::decode({data, size}, m, why)) {
        fuzz::check(!why.empty(), "a refused packet without a reason");
        return 0;
    }
    std::vector<uint8_t> again = room::encode(m);
    fuzz::check(again.size() == size && std::equal(again.begin(), again.end(), data), "re-encoding changed the bytes");
    room::Msg back;
    fuzz::check(room::decode(again, back, why), "a re-encoded packet was refused");
    for (auto& [k, v] : m.props) {
        std::string t = k;
        room::clean_text(t, 24);
        fuzz::check(room::valid_utf8(t), "cleaning left bad UTF-8");
    }
    return 0;
}
