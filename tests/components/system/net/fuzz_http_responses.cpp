// Random bytes as a whole HTTP response from a loopback server of our own: the first byte
// chooses the get or the post component, the rest is what the server sends before it
// closes. Every answer ends the exchange, decoded or refused, within the time-outs.
#include "tests/components/system/net/HttpBench.h"
#include "tests/components/system/net/HttpTestServer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    HttpAnswer answer;
    answer.raw.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    HttpTestServer server([&](const std::string&) { return answer; });
    if (data[0] % 2) {
        GetRig rig;
        rig.Download(server.Url("/x"));
    } else {
        PostRig rig;
        rig.post->SetTimeouts(std::chrono::milliseconds(1000), std::chrono::seconds(1));
        rig.Post("127.0.0.1:" + std::to_string(server.Port()), "/x");
    }
    return 0;
}
