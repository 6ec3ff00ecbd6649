// Reply texts of any bytes through the board's reply walker: every packet it hands out
// lies inside the text and has the length its letter gives.
#include "components/hardware/tessboard/TessProtocol.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    tess::WalkReply(reply, [&](const tess::ReplyPacket& packet) {
        const char* begin = reply.data();
        if (packet.body.data() < begin || packet.body.data() + packet.body.size() > begin + reply.size())
            std::abort();
        int expected = tess::FixedBodyLength(packet.letter);
        if (packet.letter == 'C')
            expected += 2 * tess::PayloadBytes(tess::ParseHex(packet.body.substr(2, 2)));
        if (expected < 0 || packet.body.size() != size_t(expected))
            std::abort();
    });
    return 0;
}
