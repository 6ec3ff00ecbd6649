// A VST 2 host that uses several threads at once: state loads and programs on its UI
// thread, and parameter calls, blocks, and instances made and closed, each on a thread of
// its own. Every entry takes
// the process-wide locks in one order, so none of them waits for another for good (a hang
// here is the fault), and the instance keeps playing.
#include "Vst2Product.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using namespace vst2_test;

namespace {

constexpr int32_t kBlock = 128;

// A product with programs whose first value is set back from its own output, so a state
// load runs the schematic's edit path under the engine lock.
std::string WriteProduct(const TempFolder& folder)
{
    return WritePresets(folder, "LockOrder", [](Product& product, CInst* first) { product.Link(first, 0, first, 1); });
}

// The two chunks the state thread alternates: the fresh one and one with other values.
std::vector<std::vector<uint8_t>> Chunks(const Vst2Library& library)
{
    Vst2Instance source(library);
    std::vector<std::vector<uint8_t>> chunks = {source.GetChunk()};
    source.SetParameter(0, 0.75f);
    source.SetParameter(1, 0.125f);
    chunks.push_back(source.GetChunk());
    return chunks;
}

void StateLoads(Vst2Instance& instance, const std::vector<std::vector<uint8_t>>& chunks, int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        EXPECT_TRUE(instance.SetChunk(chunks[size_t(i) % chunks.size()]));
        instance.Dispatch(vst2::effSetProgram, 0, i % 3);
    }
}

void MakeAndClose(const Vst2Library& library, const std::vector<std::vector<uint8_t>>& chunks, int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        Vst2Instance other(library);
        other.Start(44100, kBlock);
        EXPECT_TRUE(other.SetChunk(chunks[size_t(i) % chunks.size()]));
        other.Stop();
        other.Close();
    }
}

// The others on threads of their own while this thread, the one that made the instance
// (the host's UI thread), runs onUi.
void RunAll(const std::function<void()>& onUi, std::vector<std::function<void()>> others)
{
    std::vector<std::thread> threads;
    for (auto& w : others)
        threads.emplace_back(std::move(w));
    onUi();
    for (std::thread& t : threads)
        t.join();
}

// The product, its two chunks and a started instance made on the test's thread; at the
// end the instance still takes a state and holds what it gave.
class Vst2LockOrder : public ::testing::Test {
protected:
    void SetUp() override { instance.Start(44100, kBlock); }
    void TearDown() override
    {
        ASSERT_TRUE(instance.SetChunk(chunks[1]));
        EXPECT_FLOAT_EQ(instance.GetParameter(0), 0.75f);
    }

    TempFolder folder;
    const Vst2Library& library = LibraryOf(WriteProduct(folder));
    const std::vector<std::vector<uint8_t>> chunks = Chunks(library);
    Vst2Instance instance{library};
};

} // namespace

TEST_F(Vst2LockOrder, StateParametersBlocksAndInstancesOnFourThreads)
{
    bool finite = true;
    RunAll([&] { StateLoads(instance, chunks, 60); }, {
        [&] {
            char text[64] = {};
            for (int i = 0; i < 300; ++i) {
                instance.SetParameter(i % 2, float(i % 11) / 10.0f);
                const float value = instance.GetParameter((i + 1) % 2);
                EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << value;
                instance.Dispatch(vst2::effGetParamDisplay, i % 2, 0, text);
            }
        },
        [&] {
            std::vector<float> in(kBlock), out(kBlock);
            float* ins[] = {in.data()};
            float* outs[] = {out.data()};
            for (int b = 0; b < 400; ++b) {
                for (int s = 0; s < kBlock; ++s)
                    in[size_t(s)] = std::sin(0.02f * float(b * kBlock + s));
                instance.ProcessReplacing(ins, outs, kBlock);
                for (float sample : out)
                    finite = finite && std::isfinite(sample);
            }
        },
        [&] { MakeAndClose(library, chunks, 8); },
    });
    EXPECT_TRUE(finite);
}

// The case a host met: state loads on its UI thread while another thread makes and closes
// instances. Bounded by rounds; a stall is a hang.
TEST_F(Vst2LockOrder, StateLoadsAgainstInstancesMadeAndClosed)
{
    RunAll([&] { StateLoads(instance, chunks, 200); }, {[&] { MakeAndClose(library, chunks, 20); }});
}
