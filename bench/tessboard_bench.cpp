// One poll of the I/O board with a full 64-byte reply (the reply walked, the B, D and A
// bits and values stored, the spur payloads kept, its outputs unlinked) against decoding
// the same hex text into bytes in a plain loop. The board's tick runs under the GUI
// mutex every 10 ms, so its time is what that mutex is held for.
#include "catalogue/types/ConnectorType.h"
#include "components/hardware/tessboard/CInstTessboard.h"
#include "platform/win/Crt.h"
#include "tests/support/EngineBench.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

// Two replies of 64 bytes that differ in their first bits, so every poll parses one.
const std::array<CString, 2> kReplies = {
    "234205" "23441F" "234100010002000300040005" "23430207AABBCC" "2343010A000180007FFF"
    "2343030509C40BB8" "2343040C8001" "235A0001" "2348070000000000000000",
    "23420A" "23441F" "234100010002000300040005" "23430207AABBCC" "2343010A000180007FFF"
    "2343030509C40BB8" "2343040C8001" "235A0001" "2348070000000000000000",
};

// A board whose device always holds a fresh reply.
class CPolledBoard final : public CInstTessboard {
public:
    using CInstTessboard::CInstTessboard;
    bool IsOpen() override { return true; }
    CString GetLastReport() override { return kReplies[m_next++ & 1]; }

private:
    unsigned m_next = 0;
};

void BM_BoardPollOfAFullReply(benchmark::State& state)
{
    EngineBench bench;
    std::vector<int> inputs(15, ctInt), outputs(19, ctInt);
    std::vector<TestConnectorEntry> in, out;
    for (int type : inputs)
        in.push_back({type});
    for (int type : outputs)
        out.push_back({type});
    bench.Catalogue().Define(CInstTessboard::kTypeId, in, out);
    auto* board = bench.Make<CPolledBoard>(CInstTessboard::kTypeId);
    for (auto _ : state)
        board->Tick();
    bench.Top()->GetContents().RemoveComponent(board);
    delete board;
}
BENCHMARK(BM_BoardPollOfAFullReply);

void BM_PlainHexDecodeOfTheSameReply(benchmark::State& state)
{
    unsigned next = 0;
    for (auto _ : state) {
        const CString& reply = kReplies[next++ & 1];
        unsigned sum = 0;
        for (int i = 0; i + 1 < reply.GetLength(); i += 2)
            sum += unsigned(crt::HexDigitValue(reply.GetString()[i]) * 16 + crt::HexDigitValue(reply.GetString()[i + 1]));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainHexDecodeOfTheSameReply);

} // namespace
