// The capability component: what it asks upstream, when it fires, and the factory rows
// the VST 2 deliverables put over the common ones.
#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "shell/vst2/CInstVstCanDo.h"
#include "tests/components/data/DataBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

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
    for (const auto& step : steps) {
        text->stringValue = step.text;
        bench.canDo->L2R_TriggerId(bench.NewId(), 1);
        EXPECT_EQ(bench.probe->triggers.size(), step.fired) << step.text;
        // Both outputs answer a boolean pull alike.
        for (int16_t output : {int16_t(0), int16_t(1)})
            EXPECT_EQ(bench.canDo->R2L_GetBoolean(bench.NewId(), output), step.answer) << step.text;
    }
}

TEST(VstCanDo, TheVst2RowsReplaceFourOfTheCommonOnes)
{
    RegisterAllComponentClasses();
    EngineBench engine;
    const auto make = [&](int id) {
        return std::unique_ptr<CInst>(CreateInstByTypeId(uint32_t(id), &engine.Synth(), engine.Top(), 0, 0));
    };
    // What 607 makes in the common rows (nothing while its class is not built).
    std::unique_ptr<CInst> pluginInfo = make(607);
    InstallVst2FactoryRows();
    EXPECT_NE(dynamic_cast<CInstVstCanDo*>(make(141).get()), nullptr);
    std::unique_ptr<CInst> at427 = make(427);
    ASSERT_EQ(at427 == nullptr, pluginInfo == nullptr);
    if (at427) {
        EXPECT_EQ(typeid(*at427), typeid(*pluginInfo));
    }
    EXPECT_EQ(make(606), nullptr);
    EXPECT_EQ(make(607), nullptr);
}
