// The modulation matrix's route text changed on one thread while another recompiles and
// renders: the tables are swapped under the engine lock, so the compile walk and the
// audio path only ever see a whole table (run under ThreadSanitizer too).
#include "components/logic/CInstModMatrix.h"
#include "tests/components/logic/RoutingRenderBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The text source's value is read by the matrix on the triggering thread only.
class CTextSource : public CInst {
public:
    using CInst::CInst;
    CString R2L_GetString(CallId, int16_t) override { return text; }
    CString text;
};

class RoutingConcurrencyTest : public ::testing::Test, protected RoutingRenderBench {};

TEST_F(RoutingConcurrencyTest, RouteTextsChangeWhileAnotherThreadRecompilesAndRenders)
{
    auto* text = bench.Make<CTextSource>(kTextSource);
    text->text = "0,0,1,1";
    CInstModMatrix* matrix = StereoMatrix(text);
    ASSERT_TRUE(hostOut->IsCompiled());

    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int block = 0; !done.load(); ++block) {
            if (block % 8 == 0)
                Synth().Recompile(true);
            Render(0, kBlock);
        }
    });
    const char* texts[] = {"0,0,1,0,1,1", "0,0", "1,0,0,1", "", "0,1,0,1,1,0,1,1"};
    for (int k = 0; k < 200; ++k) {
        text->text = texts[k % 5];
        matrix->L2R_TriggerId(matrix->NextTriggerId(), 0);
        (void)matrix->GetRoutes();
    }
    done = true;
    audio.join();

    // The last text rules once the dust settles: both outputs carry the sum of both inputs.
    text->text = "0,0,1,0,0,1,1,1";
    matrix->L2R_TriggerId(matrix->NextTriggerId(), 0);
    Render(0, kBlock);
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_EQ(out[0][size_t(i)], in[0][size_t(i)] + in[1][size_t(i)]) << i;
        ASSERT_EQ(out[1][size_t(i)], in[0][size_t(i)] + in[1][size_t(i)]) << i;
    }
}

} // namespace
