/*
 * Runs the append, length and sort components over their array types, by pulls and by triggers.
 * Append stores a result when triggered and answers later pulls from it, except during a fan-out,
 * when it reads its current inputs. Length and sort need no trigger before a pull, and sort holds
 * its result per call id. The connector types come from the linked sources or from a load, and the
 * storage test checks from which version on a load reads them.
 */
#include "components/data/primitives/CInstAllArrayOps.h"
#include "tests/components/data/base/DataBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ArrayAppend, JoinsBAfterAAndAnswersAnEmptyArrayForFixedUnlinkedInputs)
{
    DataBench bench;
    auto* append = bench.Make<CInstAllArrayAppend>(1171);
    CValueInst* a = bench.Feed(append, 0, ctFloatArray);
    bench.Feed(append, 1, ctFloatArray)->floats = std::vector<float>{};
    a->floats = std::vector<float>{1, 2};
    // Append computes on the trigger; the pull that follows has another id and still gets this
    // result.
    append->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(*append->R2L_GetFloatArray(bench.NewId(), 0), (std::vector<float>{1, 2}));

    auto* texts = bench.Make<CInstAllArrayAppend>(1011);
    bench.Feed(texts, 0, ctStringArray)->strings = std::vector<CString>{"a", "b"};
    bench.Feed(texts, 1, ctStringArray)->strings = std::vector<CString>{"c"};
    // Version 100 lies below the threshold at which append's types are stored, so an empty body is
    // enough to load it.
    DataBench::LoadBody(texts, {}, 100);
    texts->L2R_TriggerId(bench.NewId(), 1);
    EXPECT_EQ(*texts->R2L_GetStringArray(bench.NewId(), 0), (std::vector<CString>{"a", "b", "c"}));

    auto* fixedEmpty = bench.Make<CInstAllArrayAppend>(1012);
    DataBench::LoadBody(fixedEmpty, {}, 100);
    // Made as 1012 and loaded, append has its Int array type without a link, so it answers an
    // empty array; the untyped 1171 below answers null.
    std::vector<int>* empty = fixedEmpty->R2L_GetIntArray(bench.NewId(), 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->empty());

    auto* untyped = bench.Make<CInstAllArrayAppend>(1171);
    EXPECT_EQ(untyped->R2L_GetFloatArray(bench.NewId(), 0), nullptr);
}

// Outside a fan-out the value of the last trigger answers; the trigger sends a renewed id.
TEST(ArrayAppend, AnswersItsLastTriggersResultOutsideAFanOut)
{
    DataBench bench;
    auto* append = bench.Make<CInstAllArrayAppend>(1171);
    CValueInst* a = bench.Feed(append, 0, ctIntArray);
    bench.Feed(append, 1, ctIntArray)->ints = std::vector<int>{9};
    CProbeInst* probe = bench.Probe(append);
    probe->triggers.clear();
    a->ints = std::vector<int>{1};
    const CallId id = bench.NewId();
    append->L2R_TriggerId(id, 0);
    ASSERT_EQ(probe->triggers.size(), 1u);
    const CallId sent = probe->triggers[0].id;
    EXPECT_NE(sent, id) << "a new value goes on with a renewed id";

    // Changed after the trigger and not read: the sent id and a fresh one both answer the stored
    // {1, 9}, and asked stays 0.
    a->ints = std::vector<int>{5, 5};
    a->asked = 0;
    EXPECT_EQ(*append->R2L_GetIntArray(sent, 0), (std::vector<int>{1, 9}));
    EXPECT_EQ(*append->R2L_GetIntArray(bench.NewId(), 0), (std::vector<int>{1, 9}));
    EXPECT_EQ(a->asked, 0);
}

// Pulls the int array at input 1 whenever input 0 is triggered.
class CPullOnTrigger : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override
    {
        // Triggers at input 1 are ignored, or the one append sends on would add a second entry to
        // seen. The array is copied, so the record does not depend on what append later does with
        // its own. Input 1 must be linked to something that answers non-null.
        if (input == 0)
            seen.push_back(*GetInputConnector(1)->R2L_GetIntArray(id));
    }
    std::vector<std::vector<int>> seen;
};

// During a fan-out a pull may reach the component before the trigger does: it sees the
// current inputs.
TEST(ArrayAppend, SeesTheCurrentInputsDuringAFanOut)
{
    DataBench bench;
    bench.Bench().Catalogue().Define(9300, {ctTrigger, ctIntArray}, {});
    auto* append = bench.Make<CInstAllArrayAppend>(1012);
    DataBench::LoadBody(append, {}, 100);
    auto* source = bench.Make<CValueInst>(9000 + ctIntArray);
    auto* puller = bench.Make<CPullOnTrigger>(9300);
    // The source is linked to the puller before it is linked to append, so that a fan-out in link
    // order reaches the puller while append still holds its old result.
    Link(source, 0, puller, 0);
    Link(source, 0, append, 0);
    Link(append, 0, puller, 1);
    source->ints = std::vector<int>{1};
    // Stores {1} as the last result. The pull after the next change still gives {1}, so the {2, 3}
    // seen later can only come from reading the inputs during the fan-out.
    append->L2R_TriggerId(bench.NewId(), 0);
    source->ints = std::vector<int>{2, 3};
    EXPECT_EQ(*append->R2L_GetIntArray(bench.NewId(), 0), (std::vector<int>{1})) << "no fan-out";
    Trigger(source);
    ASSERT_EQ(puller->seen.size(), 1u);
    EXPECT_EQ(puller->seen[0], (std::vector<int>{2, 3}));
}

TEST(Length, CountsBytesOrElementsAndRelaysEveryTrigger)
{
    DataBench bench;
    auto* text = bench.Make<CInstAllLength>(434);
    CValueInst* s = bench.Feed(text, 0, ctString);
    EXPECT_EQ(text->R2L_GetInt(bench.NewId(), 0), 0);
    // Two of the three characters take two bytes each in UTF-8, so the length is 2 + 1 + 2 = 5
    // bytes, not 3.
    s->stringValue = "\xc3\xa9t\xc3\xa9";
    EXPECT_EQ(text->R2L_GetInt(bench.NewId(), 0), 5);

    auto* array = bench.Make<CInstAllLength>(1172);
    CValueInst* a = bench.Feed(array, 0, ctFloatArray);
    EXPECT_EQ(array->R2L_GetInt(bench.NewId(), 0), 0) << "a missing array";
    a->floats = std::vector<float>{1, 2, 3};
    EXPECT_EQ(array->R2L_GetInt(bench.NewId(), 0), 3);

    CProbeInst* probe = bench.Probe(array);
    probe->triggers.clear();
    const CallId id = bench.NewId();
    array->L2R_TriggerId(id, 0);
    // The same id again, and it still goes on: unlike the maths components, length does not drop
    // repeats.
    array->L2R_TriggerId(id, 0);
    EXPECT_EQ(probe->triggers.size(), 2u);
}

TEST(Sort, SortsEachArrayTypeAscendingWithNaNsLast)
{
    DataBench bench;
    auto* ints = bench.Make<CInstAllSort>(1169);
    bench.Feed(ints, 0, ctIntArray)->ints = std::vector<int>{3, -1, 2};
    EXPECT_EQ(*ints->R2L_GetIntArray(bench.NewId(), 0), (std::vector<int>{-1, 2, 3}));

    auto* texts = bench.Make<CInstAllSort>(1169);
    // Texts sort by byte value, so "B" comes before "a". The byte 0xe9 must compare as unsigned;
    // as a negative char it would come first.
    bench.Feed(texts, 0, ctStringArray)->strings = std::vector<CString>{"b", "a", "B", "\xe9"};
    EXPECT_EQ(*texts->R2L_GetStringArray(bench.NewId(), 0),
              (std::vector<CString>{"B", "a", "b", "\xe9"}));

    auto* floats = bench.Make<CInstAllSort>(1169);
    CValueInst* f = bench.Feed(floats, 0, ctFloatArray);
    f->floats = std::vector<float>{};
    EXPECT_TRUE(floats->R2L_GetFloatArray(bench.NewId(), 0)->empty());
    std::vector<float> withNaNs;
    // Indices 0, 3, up to 198 hold NaN, 67 of the 200; the others hold whole numbers from 0 to 100
    // in mixed order. NaN breaks the ordering a plain < sort relies on, so the sort has to treat
    // it separately.
    for (int i = 0; i < 200; ++i)
        withNaNs.push_back(i % 3 == 0 ? kNaN : float((i * 37) % 101));
    f->floats = withNaNs;
    const std::vector<float>& sorted = *floats->R2L_GetFloatArray(bench.NewId(), 0);
    ASSERT_EQ(sorted.size(), withNaNs.size());
    const auto firstNaN = std::find_if(sorted.begin(), sorted.end(), [](float v) { return std::isnan(v); });
    // Checks the two parts apart, since is_sorted means nothing across NaNs; the count of 67 then
    // shows that none was lost or added.
    EXPECT_TRUE(std::is_sorted(sorted.begin(), firstNaN));
    EXPECT_TRUE(std::all_of(firstNaN, sorted.end(), [](float v) { return std::isnan(v); }));
    EXPECT_EQ(sorted.end() - firstNaN, 67);
}

TEST(Sort, SortsOncePerCallIdAndAgainForANewOneWithoutATrigger)
{
    DataBench bench;
    auto* sort = bench.Make<CInstAllSort>(1169);
    CValueInst* f = bench.Feed(sort, 0, ctFloatArray);
    f->floats = std::vector<float>{2, 1};
    const CallId id = bench.NewId();
    f->asked = 0;
    std::vector<float>* first = sort->R2L_GetFloatArray(id, 0);
    f->floats = std::vector<float>{5, 4, 3};
    EXPECT_EQ(sort->R2L_GetFloatArray(id, 0), first);
    EXPECT_EQ(*first, (std::vector<float>{1, 2}));
    // Two pulls under one id asked the source once; the pull below has a new id and sorts {5, 4,
    // 3} with no trigger in between.
    EXPECT_EQ(f->asked, 1);
    EXPECT_EQ(*sort->R2L_GetFloatArray(bench.NewId(), 0), (std::vector<float>{3, 4, 5}));
}

// The stored types of append and length came after version 151; a sort made under an
// older id saves under its registered id, so that the next load reads its block.
TEST(ArrayOperationsStorage, VersionThresholdsAndTheRegisteredId)
{
    DataBench bench;
    // LoadBody returns the number of bytes left unread: 0 when the whole block was used, the
    // block's size when nothing was read. The sort's block also serves to load length below.
    const std::vector<BYTE> block = DataBench::SaveBody(bench.Make<CInstAllSort>(1169));
    for (int16_t version : {151, 152}) {
        auto* append = bench.Make<CInstAllArrayAppend>(1171);
        auto* length = bench.Make<CInstAllLength>(1172);
        std::vector<BYTE> appendBlock = DataBench::SaveBody(append);
        EXPECT_EQ(DataBench::LoadBody(append, appendBlock, version), version > 151 ? 0u : appendBlock.size());
        EXPECT_EQ(DataBench::LoadBody(length, block, version), version > 151 ? 0u : block.size());
    }
    auto* legacy = bench.Make<CInstAllSort>(147);
    EXPECT_EQ(legacy->GetTypeId(), 1169);
    EXPECT_EQ(DataBench::LoadBody(legacy, block, kCurrentVersion), block.size()) << "reads nothing";
    auto* reloaded = bench.Make<CInstAllSort>(legacy->GetTypeId());
    const std::vector<BYTE> saved = DataBench::SaveBody(legacy);
    // The saved block must carry the Float array types that the sort had from its older id,
    // because one made as 1169 starts without them.
    EXPECT_EQ(DataBench::LoadBody(reloaded, saved, kCurrentVersion), 0u);
    EXPECT_EQ(ConnectorTypes(reloaded), (std::vector<int>{23, 23}));
}

} // namespace
