// The program logic of the preset manager and its components: program counts, the lock,
// host values, call ids, array program counts, and the latency and host information
// components.
#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/services/HostTransport.h"
#include "shell/presets/CInstVSTDelayCompensation.h"
#include "shell/presets/CInstVstHostInfo.h"
#include "tests/shell/presets/PresetBench.h"

#include <gtest/gtest.h>

namespace {

using namespace preset_test;

// The tests drive the preset components through their numbered inputs and look at stored values,
// live values and downstream triggers. An input is set in two steps: a linked value component gets
// its new value, then L2R_TriggerId on the receiver makes it fetch that value. Each such trigger
// normally needs a new id from NextTriggerId, since a repeated id is ignored on most of the inputs
// tried here. Small probe components linked to outputs record what was true at the moment a
// trigger arrived.
class PresetComponents : public PresetBench {
protected:
    // Changes the linked count and triggers input 0 with a new call id. Setting the number alone
    // would not reach the manager, and an id used before would be ignored.
    void Count(int programs)
    {
        count->intValue = programs;
        manager->L2R_TriggerId(manager->NextTriggerId(), 0);
    }
};

TEST_F(PresetComponents, ACountInputThatShrinksMovesTheProgramAndKeepsTheValues)
{
    Count(4);
    ASSERT_EQ(first->GetProgramCount(), 4);
    // Index 7 is past the end of four programs, so the selection lands on the last one, 3.
    manager->SelectProgram(7, true, false);
    EXPECT_EQ(manager->GetCurrentProgram(), 3);
    // Program 3 no longer exists, so the manager and its components move to the new last program,
    // 1. The stored values of the programs that remain are untouched.
    Count(2);
    EXPECT_EQ(manager->GetCurrentProgram(), 1);
    EXPECT_EQ(first->GetCurrentProgram(), 1);
    EXPECT_EQ(first->GetValues().stored, (std::vector<float>{0.1f, 0.2f}));

    // No programs: stored, not passed on; selections do nothing.
    Count(0);
    EXPECT_EQ(manager->GetProgramCount(), 0);
    EXPECT_EQ(manager->R2L_GetString(0, 0), "PRESET no programs");
    manager->SelectProgram(0, true, false);
    EXPECT_EQ(manager->GetCurrentProgram(), 1);
    // The component still has the two programs of the last non-zero count.
    EXPECT_EQ(first->GetProgramCount(), 2);
}

TEST_F(PresetComponents, TheLockKeepsStoredValuesAndAProgramSwitchDropsTheLiveChange)
{
    bench.Catalogue().Define(kValue + 1, {}, {ctFloat});
    CValueInst* source = bench.Make<CValueInst>(kValue + 1);
    source->floatValue = 0.9f;
    // Input 1 of the float takes a new value; input 8, used in later tests, takes the recording
    // flag.
    Link(source, 0, first, 1);
    first->L2R_SetLock(1, 0);
    first->L2R_TriggerId(first->NextTriggerId(), 1);
    EXPECT_FLOAT_EQ(first->GetValues().live, 0.9f);
    // With the lock on, 0.9 became the live value only; program 0 still stores 0.1.
    EXPECT_EQ(first->GetValues().stored, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    manager->SelectProgram(1, true, false);
    // Leaving program 0 and coming back loads the live value from the store again, so the unsaved
    // 0.9 gives way to 0.1.
    manager->SelectProgram(0, true, false);
    EXPECT_FLOAT_EQ(first->GetValues().live, 0.1f);
}

TEST_F(PresetComponents, HostValuesAreIgnoredWhileRecordingOrWhenUnchanged)
{
    bench.Catalogue().Define(kValue + 1, {}, {ctBoolean});
    CValueInst* recording = bench.Make<CValueInst>(kValue + 1);
    Link(recording, 0, first, 8);
    CCounterInst* after = bench.Make<CCounterInst>(kCounter);
    // Output 2 of the float fires when its value changes, so the counter shows which host values
    // were taken.
    Link(first, 2, after, 0);
    first->SetFromHost(0, 0.5f); // the live value already
    EXPECT_EQ(after->triggers, 0);
    recording->boolValue = true;
    // The flag has to be triggered into the component; changing the linked boolean is not enough.
    first->L2R_TriggerId(first->NextTriggerId(), 8);
    first->SetFromHost(0, 0.6f);
    EXPECT_FLOAT_EQ(first->GetValues().live, 0.5f);
    recording->boolValue = false;
    first->L2R_TriggerId(first->NextTriggerId(), 8);
    first->SetFromHost(0, 0.6f);
    EXPECT_FLOAT_EQ(first->GetValues().live, 0.6f);
    EXPECT_FLOAT_EQ(first->GetValues().stored[0], 0.6f);
    // Of the three host values only the last got through: the first equalled the live 0.5 and the
    // second arrived during recording.
    EXPECT_EQ(after->triggers, 1);
}

// Records, for every trigger, whether redraws were being deferred on its thread then.
class CDeferralProbe : public CInst {
public:
    using CInst::CInst;
    // The state is sampled inside the trigger call itself, because it is already over once
    // SetFromHost has returned.
    void L2R_TriggerId(CallId, int16_t) override { deferred.push_back(IsRedrawDeferred()); }
    std::vector<bool> deferred;
};

TEST_F(PresetComponents, AHostValuesChainRunsWithRedrawsDeferredAndASchematicChangeWithout)
{
    bench.Catalogue().Define(kValue + 1, {}, {ctFloat});
    CValueInst* source = bench.Make<CValueInst>(kValue + 1);
    source->floatValue = 0.8f;
    Link(source, 0, first, 1);
    auto* probe = bench.Make<CDeferralProbe>(kCounter);
    Link(first, 2, probe, 0);
    // 0.7 differs from the live value; an equal one would be ignored and the probe would hear
    // nothing.
    first->SetFromHost(0, 0.7f);
    EXPECT_EQ(probe->deferred, std::vector<bool>{true});
    EXPECT_FALSE(IsRedrawDeferred());
    first->L2R_TriggerId(first->NextTriggerId(), 1);
    // The second entry comes from the change through input 1, which runs its chain without
    // deferring redraws.
    EXPECT_EQ(probe->deferred, (std::vector<bool>{true, false}));
}

TEST_F(PresetComponents, OneCallIdActsOnceExceptOnTheStoreInput)
{
    bench.Catalogue().Define(kValue + 1, {}, {ctInt});
    CValueInst* current = bench.Make<CValueInst>(kValue + 1);
    current->intValue = 2;
    Link(current, 0, manager, 1);
    // One id is used for three inputs on purpose, to act as a single call arriving by several
    // routes.
    const CallId id = manager->NextTriggerId();
    count->intValue = 4;
    manager->L2R_TriggerId(id, 0);
    // Input 1 would select program 2, but this id has already acted on input 0, so the program
    // stays 0.
    manager->L2R_TriggerId(id, 1);
    EXPECT_EQ(manager->GetProgramCount(), 4);
    EXPECT_EQ(manager->GetCurrentProgram(), 0);
    // Makes the live value differ from the stored one, so that the store through input 4 can be
    // seen.
    first->AdoptValues({0.75f, first->GetValues().stored});
    manager->L2R_TriggerId(id, 4);
    EXPECT_FLOAT_EQ(first->GetValues().stored[0], 0.75f);
}

TEST_F(PresetComponents, TheNameInputKeepsTwentyFourCharactersTheStoreTakesAll)
{
    bench.Catalogue().Define(kValue + 1, {}, {ctString});
    CValueInst* name = bench.Make<CValueInst>(kValue + 1);
    // 26 letters, two more than the name input keeps: it ends at x, while the store input keeps y
    // and z as well.
    name->stringValue = "abcdefghijklmnopqrstuvwxyz";
    Link(name, 0, manager, 2);
    manager->L2R_TriggerId(manager->NextTriggerId(), 2);
    EXPECT_EQ(manager->GetProgramName(0), "abcdefghijklmnopqrstuvwx");
    manager->L2R_TriggerId(manager->NextTriggerId(), 4);
    EXPECT_EQ(manager->GetProgramName(0), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(manager->GetProgramName(1), "Program 2");
}

TEST_F(PresetComponents, ArrayProgramCountsKeepOrAddArraysOfTheFirstLength)
{
    array->AdoptValues({{1, 2}, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}});
    array->L2R_SetNProgs(3, 0, false);
    EXPECT_EQ(array->GetValues().stored,
              (std::vector<std::vector<float>>{{1, 2}, {3, 4}, {5, 6}}));
    // Growing again does not bring back {7, 8} and {9, 10}. The new programs are zeros, with two
    // elements like the first array.
    array->L2R_SetNProgs(5, 0, false);
    EXPECT_EQ(array->GetValues().stored,
              (std::vector<std::vector<float>>{{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}));
    // The stored form keeps programs, elements, live array and order.
    const std::vector<BYTE> saved = ArchiveBytes([&](CArchive& ar) { array->SaveBin(ar); });
    auto* copy = bench.Make<CInstPresetFloatArray>(kArray);
    ReadArchive(saved, [&](CArchive& ar) { copy->LoadBin(ar, 147); });
    EXPECT_EQ(copy->GetValues().stored, array->GetValues().stored);
    EXPECT_EQ(copy->GetValues().live, array->GetValues().live);
}

TEST_F(PresetComponents, TheManagerStoredFormKeepsNamesLockAndCount)
{
    Bytes b;
    // The stored form is the number of names, the names, the lock byte and the program count. The
    // count of 5 may exceed the two names.
    b.Int(2).Text("One").Text("Two").Byte(1).Int(5);
    // This local hides the fixture's success counter of the same name.
    auto* loaded = bench.Make<CInstPresetManager>(kManager);
    ReadArchive(b.data, [&](CArchive& ar) { loaded->LoadBin(ar, 64); });
    EXPECT_EQ(loaded->GetProgramCount(), 5);
    EXPECT_EQ(loaded->GetProgramName(1), "Two");
    // Program 3 has no stored name and gets the default one.
    EXPECT_EQ(loaded->GetProgramName(2), "Program 3");
    ReadArchive(b.data, [&](CArchive& ar) { loaded->LoadBin(ar, 23); });
    // Saving gives back the two stored names only; default names for the other programs are not
    // written.
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { loaded->SaveBin(ar); }), b.data);
    // The low byte of the name count changes from 2 to 255, so reading runs out of data and must
    // throw.
    b.data[0] = 0xFF;
    EXPECT_THROW(ReadArchive(b.data, [&](CArchive& ar) { loaded->LoadBin(ar, 64); }),
                 CArchiveException);
}

TEST(PresetLatency, TheInputIsReadUntilATriggerDelivers)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    bench.Catalogue().Define(453, {ctInt}, {});
    bench.Catalogue().Define(kValue, {}, {ctInt});
    auto* delay = bench.Make<CInstVSTDelayCompensation>(453);
    CValueInst* latency = bench.Make<CValueInst>(kValue);
    Link(latency, 0, delay, 0);
    latency->intValue = 64;
    EXPECT_EQ(delay->GetLatency(), 64);
    latency->intValue = 128;
    EXPECT_EQ(delay->GetLatency(), 128);
    // Up to here each GetLatency call asked the input. The trigger delivers 128, and from then on
    // the component keeps it, so the later 256 is not seen.
    delay->L2R_TriggerId(delay->NextTriggerId(), 0);
    latency->intValue = 256;
    EXPECT_EQ(delay->GetLatency(), 128);
}

TEST(PresetHostInfo, PassesItsInputsThroughUntilTheHostIsKnown)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    bench.Catalogue().Define(1117, {ctString, ctString, ctInt}, {ctString, ctString, ctInt});
    bench.Catalogue().Define(kValue, {}, {ctString});
    bench.Catalogue().Define(kCounter, {ctTrigger}, {});
    auto* info = bench.Make<CInstVstHostInfo>(1117);
    CValueInst* text = bench.Make<CValueInst>(kValue);
    text->stringValue = "own";
    Link(text, 0, info, 0);
    CCounterInst* heard = bench.Make<CCounterInst>(kCounter);
    Link(info, 0, heard, 0);
    // The pass-through checks mean nothing if host information is already set, so the test stops
    // here in that case.
    ASSERT_FALSE(HostSync_IsHostInfoKnown());
    EXPECT_EQ(PullString(heard, 0), "own");
    info->L2R_TriggerId(info->NextTriggerId(), 0);
    EXPECT_EQ(heard->triggers, 1);
    // Announcing the host triggers the outputs by itself, with no trigger on an input, and output
    // 0 changes from the input's text to the vendor.
    HostSync_SetHostInfo("Host", "Vendor", 7);
    EXPECT_EQ(heard->triggers, 2);
    EXPECT_EQ(PullString(heard, 0), "Vendor");
    // Once the host is known, input triggers are no longer passed on, so the counter stays at 2.
    info->L2R_TriggerId(info->NextTriggerId(), 0);
    EXPECT_EQ(heard->triggers, 2);
}

} // namespace

namespace {

// Notes whether the engine says a program is being applied when a trigger reaches it.
class CProgramLoadProbe : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId, int16_t) override
    {
        // Without an engine the entry is false, not a null access.
        seen.push_back(Engine() && Engine()->IsProgramLoad());
    }
    std::vector<bool> seen;
};

TEST_F(PresetComponents, TheEngineKnowsAProgramIsBeingAppliedUntilItIsDone)
{
    auto* probe = bench.Make<CProgramLoadProbe>(kCounter);
    // Output 4 of the manager fires while the program is still being applied, so the probe must
    // see true; after SelectProgram returns the engine must say false again.
    Link(manager, 4, probe, 0);
    manager->SelectProgram(1, true, false);
    EXPECT_EQ(probe->seen, std::vector<bool>{true});
    EXPECT_FALSE(bench.Synth().IsProgramLoad());
}

} // namespace
