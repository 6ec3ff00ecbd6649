// The divider and the trigger-to-index component through the engine bench: which triggers
// pass, how the index inputs grow, trim and come back, and their stored bodies.
#include "components/logic/CInstTriggerUtilities.h"
#include "tests/components/logic/TriggerBench.h"

#include <gtest/gtest.h>

namespace {

TEST(TriggerDiv, PassesEveryNthTriggerWithItsId)
{
    // With divisor 3 the third and sixth of eight triggers pass, and the last two leave a count
    // unfinished. The divisors 0, 1 and -2 let everything through.
    struct Case {
        int divisor;
        const char* passes; // one mark per trigger
    };
    const Case cases[] = {{3, "..x..x.."}, {0, "xxxxxxxx"}, {1, "xxxxxxxx"}, {-2, "xxxxxxxx"}};
    for (const Case& c : cases) {
        TriggerBench bench;
        auto* divider = bench.Make<CInstTriggerDiv>(TriggerBench::kDivider);
        bench.Feed(divider, 1, ctInt)->intValue = c.divisor;
        CProbeInst* probe = bench.Probe(divider, 0);
        // The divisor is stored before OnAttach, and the probe is cleared after it, so the marks
        // cover only the eight triggers sent below.
        divider->OnAttach();
        probe->triggers.clear();
        std::string passed;
        for (int k = 0; k < 8; ++k) {
            // Comparing the list's size before and after each trigger shows that a pass happens
            // within the call itself, with the id that came in.
            size_t before = probe->triggers.size();
            CallId id = bench.Bench().Top()->NextTriggerId();
            divider->L2R_TriggerId(id, 0);
            bool fired = probe->triggers.size() > before;
            passed += fired ? 'x' : '.';
            if (fired) {
                EXPECT_EQ(probe->triggers.back().id, id);
            }
        }
        EXPECT_EQ(passed, c.passes) << c.divisor;
    }
}

TEST(TriggerDiv, ANewDivisorRestartsTheCount)
{
    TriggerBench bench;
    auto* divider = bench.Make<CInstTriggerDiv>(TriggerBench::kDivider);
    CValueInst* divisor = bench.Feed(divider, 1, ctInt);
    divisor->intValue = 3;
    CProbeInst* probe = bench.Probe(divider, 0);
    divider->OnAttach();
    probe->triggers.clear();
    divider->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), 0);
    divider->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), 0);
    // The divisor is still 3, so it is the trigger at input 1 that restarts the count. Two
    // triggers have been counted by now. Without the restart the next one would pass, but it takes
    // three more.
    divider->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), 1);
    divider->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), 0);
    divider->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), 0);
    EXPECT_EQ(probe->triggers.size(), 0u);
    divider->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), 0);
    EXPECT_EQ(probe->triggers.size(), 1u);
}

// The rig keeps a reference to the bench, which must outlive it, and makes its components through
// that bench. Each call to LinkInput adds a new source, so no two inputs share one.
struct IndexRig {
    explicit IndexRig(TriggerBench& bench) : bench(bench)
    {
        index = bench.Make<CInstTriggerToIndex>(TriggerBench::kToIndex);
        probe = bench.Probe(index, 0);
    }
    CLink* LinkInput(int input)
    {
        CInst* source = bench.Make<CInst>(TriggerBench::kTriggerSource);
        return bench.Connect(source, 0, index, input);
    }
    TriggerBench& bench;
    CInstTriggerToIndex* index = nullptr;
    CProbeInst* probe = nullptr;
};

TEST(TriggerToIndex, GrowsTrimsAndGivesInputsBack)
{
    TriggerBench bench;
    IndexRig rig(bench);
    EXPECT_EQ(rig.index->GetInputCount(), 1);
    std::vector<CLink*> links;
    for (int k = 0; k < 4; ++k)
        links.push_back(rig.LinkInput(k));
    // One free input is kept behind the last linked one: four links on inputs 0 to 3 give five
    // inputs.
    EXPECT_EQ(rig.index->GetInputCount(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(rig.index->GetInput(k)->GetType(), ctTrigger) << k;
        // The connectors are spaced two apart from 3, so the five sit at 3, 5, 7, 9 and 11.
        EXPECT_EQ(rig.index->GetInput(k)->GetYOffset(), 3 + 2 * k) << k;
    }

    rig.probe->triggers.clear();
    CallId id = bench.Bench().Top()->NextTriggerId();
    rig.index->L2R_TriggerId(id, 2);
    ASSERT_EQ(rig.probe->triggers.size(), 1u);
    EXPECT_EQ(rig.probe->triggers[0].id, id);
    EXPECT_EQ(rig.index->R2L_GetInt(1, 0), 2);

    // This pointer is used again after the input has been trimmed. That works because trimmed
    // connectors are kept as spares, two of them after both unlinks, and are not destroyed.
    CConnectorIn* third = rig.index->GetInput(3);
    LogicBench::Disconnect(links[3]);
    EXPECT_EQ(rig.index->GetInputCount(), 4);
    LogicBench::Disconnect(links[2]);
    EXPECT_EQ(rig.index->GetInputCount(), 3);
    EXPECT_EQ(rig.index->GetSpareCount(), 2);

    // Undo of the unlink of input 3: its connector gets its link back.
    CInst* source = bench.Make<CInst>(TriggerBench::kTriggerSource);
    CLink* back = Link(source, 0, rig.index, 0);
    // The new link is made at input 0 and then moved by hand to the old connector. OnLinksChanged
    // comes last, once the link is in place, because the inputs are recounted from the links.
    back->GetEnd()->RemoveLink(back);
    back->SetEnd(third);
    third->AddLink(back, false, false);
    third->OnLinksChanged();
    // Input 2 is still unlinked, yet there are five inputs again. The count follows the highest
    // linked input, 3, plus the free one behind it, and not the number of links.
    EXPECT_EQ(rig.index->GetInputCount(), 5);
    EXPECT_EQ(rig.index->GetInput(3), third);
    EXPECT_EQ(rig.index->GetInput(4)->GetLinkCount(), 0);
}

TEST(TriggerToIndex, LinkingTheFreeInputSetsItsIndexAndFiresTwice)
{
    TriggerBench bench;
    IndexRig rig(bench);
    rig.LinkInput(0);
    // The first link's own triggers are dropped here, so the two counted below, with different
    // ids, belong to linking input 1. That alone also sets the index to 1.
    rig.probe->triggers.clear();
    rig.LinkInput(1);
    EXPECT_EQ(rig.index->R2L_GetInt(1, 0), 1);
    ASSERT_EQ(rig.probe->triggers.size(), 2u);
    EXPECT_NE(rig.probe->triggers[0].id, rig.probe->triggers[1].id);
    EXPECT_EQ(rig.index->GetInputCount(), 3);
}

// Each integer takes four bytes and the optional leading byte comes before them all, so the framed
// {9, 4, 9} is 13 bytes long.
std::vector<BYTE> Body(std::initializer_list<int32_t> ints, bool leadingByte = false)
{
    return ArchiveBytes([&](CArchive& ar) {
        if (leadingByte)
            ar << BYTE(7);
        for (int32_t v : ints)
            ar << INT(v);
    });
}

TEST(TriggerToIndex, StoredCountsOfEveryVersion)
{
    struct Case {
        const char* name;
        std::vector<BYTE> body;
        int16_t version;
        int inputs;
    };
    // The plain body holds the number of inputs without the free one, so 4 gives 5 inputs. At 128
    // and 147 that count sits between two other integers after a leading byte. At 127 it comes
    // first and is one lower still, so 4 gives 6.
    const Case cases[] = {
        {"plain count", Body({4}), 148, 5},
        {"framed count", Body({9, 4, 9}, true), 147, 5},
        {"framed count at 128", Body({9, 4, 9}, true), 128, 5},
        {"old count is one less", Body({4, 9, 9}), 127, 6},
        {"nothing further", Body({0}), 157, 1},
        {"the most a link can name", Body({255}), 157, 256},
    };
    for (const Case& c : cases) {
        TriggerBench bench;
        auto* index = bench.Make<CInstTriggerToIndex>(TriggerBench::kToIndex);
        ReadArchive(c.body, [&](CArchive& ar) {
            index->LoadBin(ar, c.version);
            // The loader must also read past the fields it does not use, or whatever is stored
            // next would be read from the wrong place.
            EXPECT_EQ(ar.GetBytesLeft(), 0u) << c.name;
        });
        EXPECT_EQ(index->GetInputCount(), c.inputs) << c.name;
        // Saving gives the plain form whichever version was loaded, so the 127 body that held 4 is
        // written back as 5.
        EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { index->SaveBin(ar); }), Body({c.inputs - 1})) << c.name;
    }
}

TEST(TriggerToIndex, RefusesCountsNoLinkCouldUse)
{
    // At 157 the count must lie in 0 to 255. At 100 the stored number is one lower, so 255 would
    // mean 256 and -2 would mean -1, and both are refused. The last two bodies end too early: one
    // is empty, the other lacks its closing integer.
    const std::pair<std::vector<BYTE>, int16_t> bad[] = {
        {Body({-1}), 157}, {Body({256}), 157}, {Body({255, 0, 0}), 100}, {Body({-2, 0, 0}), 100},
        {Body({1 << 30}), 157}, {Body({}), 157}, {Body({3, 3}, true), 140},
    };
    for (const auto& [body, version] : bad) {
        TriggerBench bench;
        auto* index = bench.Make<CInstTriggerToIndex>(TriggerBench::kToIndex);
        EXPECT_THROW(ReadArchive(body, [&](CArchive& ar) { index->LoadBin(ar, version); }), std::exception)
            << version;
        // A refused body leaves the component with its single free input, not partly grown.
        EXPECT_EQ(index->GetInputCount(), 1);
    }
}

TEST(TriggerToIndex, StoredLinksReachGrownInputs)
{
    TriggerBench bench;
    auto* index = bench.Make<CInstTriggerToIndex>(TriggerBench::kToIndex);
    // Asking for connector 3 on a fresh component grows it to inputs 0 to 3 and a free one, so a
    // link can be attached without the earlier inputs being linked first.
    CConnectorIn* fourth = index->GetInputConnector(3);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->GetIndex(), 3);
    EXPECT_EQ(index->GetInputCount(), 5);
}

} // namespace
