// The capability component: what it asks upstream and when it fires.
#include "catalogue/ComponentFactory.h"
#include "devices/host/CInstVstCanDo.h"
#include "tests/components/data/base/DataBench.h"

#include <gtest/gtest.h>

namespace {

constexpr int kAnswering = 9500;

// Answers the capability query with yes for the text "yes".
class CAnsweringInst : public CInst {
public:
    using CInst::CInst;
    bool R2L_GetVstCanDo(CallId, CString text, int16_t) override { return text == "yes"; }
};

class CanDoBench : public DataBench {
public:
    CanDoBench()
    {
        Bench().Catalogue().Define(CInstVstCanDo::kTypeId, {ctTemplate, ctString}, {ctTemplate, ctBoolean});
        Bench().Catalogue().Define(kAnswering, {}, {ctBoolean});
        canDo = static_cast<CInstVstCanDo*>(Make(&CreateInstOf<CInstVstCanDo>, CInstVstCanDo::kTypeId));
        probe = Probe(canDo, 1);
        // Wiring the probe may already have left triggers in it, so the count starts from zero
        // here.
        probe->triggers.clear();
    }
    CInstVstCanDo* canDo;
    CProbeInst* probe;
};

} // namespace

TEST(VstCanDo, NothingLinkedFiresFalseOnceAtAttach)
{
    CanDoBench bench;
    bench.canDo->Attach();
    EXPECT_EQ(bench.probe->triggers.size(), 1u);
    EXPECT_FALSE(bench.canDo->R2L_GetBoolean(bench.NewId(), 1));
}

TEST(VstCanDo, ATextFiresOnlyWhenTheAnswerChanges)
{
    CanDoBench bench;
    bench.Connect(bench.Make<CAnsweringInst>(kAnswering), 0, bench.canDo, 0);
    CValueInst* text = bench.Feed(bench.canDo, 1, ctString);
    text->stringValue = "yes";
    bench.canDo->Attach();
    ASSERT_EQ(bench.probe->triggers.size(), 1u);
    const struct {
        const char* text;
        bool answer;
        size_t fired; // triggers so far
    } steps[] = {{"no", false, 2}, {"nope", false, 2}, {"yes", true, 3}, {"yes", true, 3}};
    // Attach has fired once for yes. "no" turns the answer and makes two, "nope" keeps it, "yes"
    // turns it back and makes three, and repeating "yes" adds nothing.
    for (const auto& step : steps) {
        text->stringValue = step.text;
        bench.canDo->L2R_TriggerId(bench.NewId(), 1);
        EXPECT_EQ(bench.probe->triggers.size(), step.fired) << step.text;
        // Both outputs answer a boolean pull alike.
        for (int16_t output : {int16_t(0), int16_t(1)})
            EXPECT_EQ(bench.canDo->R2L_GetBoolean(bench.NewId(), output), step.answer) << step.text;
    }
}
