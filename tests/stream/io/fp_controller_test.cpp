// The host controller reports its name and value to a stand-in for the host shell of run
// modes 4 and 5, which installs the engine's owner callback and answers an index.
#include "engine/synth/CSynth.h"
#include "stream/io/CInstFPController.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kName = 9401;  // String output
constexpr int kValue = 9402; // Float output

// The host shell's owner callback: records every code 12 report and answers the index it
// is told to.
struct FakeOwner {
    struct Call {
        std::string first, second, value, index;
    };
    std::vector<Call> calls;
    std::string answer = "7";

    static intptr_t Callback(intptr_t data, int code, void* payload)
    {
        auto* owner = reinterpret_cast<FakeOwner*>(data);
        if (code != ControllerReport::kCode)
            return 0;
        auto* report = static_cast<ControllerReport*>(payload);
        owner->calls.push_back({report->firstName, report->secondName, report->value, report->index});
        std::memset(report->index, 0, sizeof report->index);
        std::memcpy(report->index, owner->answer.data(), std::min(owner->answer.size(), sizeof report->index));
        return 0;
    }
};

class ControllerBench : public EngineBench {
public:
    ControllerBench()
    {
        Catalogue().Define(CInstFPController::kTypeId, {ctString, ctFloat}, {});
        Catalogue().Register<CInstFPController>(CInstFPController::kTypeId);
        Catalogue().Define(kName, {}, {ctString});
        Catalogue().Register<CValueInst>(kName);
        Catalogue().Define(kValue, {}, {ctFloat});
        Catalogue().Register<CValueInst>(kValue);
        controller = Make<CInstFPController>(CInstFPController::kTypeId);
        name = Make<CValueInst>(kName);
        value = Make<CValueInst>(kValue);
        Link(name, 0, controller, 0);
        Link(value, 0, controller, 1);
        name->stringValue = "Cutoff";
        value->floatValue = 0.5f;
    }
    void InstallOwner() { Synth().SetHostCallback(&FakeOwner::Callback, reinterpret_cast<intptr_t>(&owner)); }

    FakeOwner owner;
    CInstFPController* controller = nullptr;
    CValueInst* name = nullptr;
    CValueInst* value = nullptr;
};

TEST(FPControllerTest, ReportsCode12WithItsFourStringsAndTakesTheHostsIndex)
{
    ScopedEngineSettings settings;
    ScopedRunMode mode(4);
    ControllerBench bench;
    bench.InstallOwner();

    bench.controller->OnAttach();
    ASSERT_EQ(bench.owner.calls.size(), 1u);
    EXPECT_EQ(bench.owner.calls[0].first, "");
    EXPECT_EQ(bench.owner.calls[0].second, "Cutoff");
    EXPECT_EQ(bench.owner.calls[0].value, "0.500000");
    EXPECT_EQ(bench.owner.calls[0].index, "-1");
    EXPECT_EQ(bench.controller->GetControllerIndex(), 7);

    bench.value->floatValue = 0.25f;
    Trigger(bench.value);
    bench.name->stringValue = "Resonance";
    Trigger(bench.name);
    bench.controller->Unregister();
    const std::vector<std::vector<std::string>> expected = {
        {"Cutoff", "Cutoff", "0.250000", "7"},      // the value changed
        {"Cutoff", "Resonance", "0.250000", "7"},   // the name changed
        {"Resonance", "", "0.250000", "7"},         // leaving the engine
    };
    ASSERT_EQ(bench.owner.calls.size(), 1 + expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const FakeOwner::Call& call = bench.owner.calls[i + 1];
        EXPECT_EQ((std::vector<std::string>{call.first, call.second, call.value, call.index}), expected[i]);
    }
}

TEST(FPControllerTest, AnIndexOfMinusOneOrNoNumberEmptiesTheName)
{
    ScopedEngineSettings settings;
    ScopedRunMode mode(4);
    for (const char* answer : {"-1", "x", "99999999999", "12345678901234567890"}) {
        SCOPED_TRACE(answer);
        ControllerBench bench;
        bench.InstallOwner();
        bench.owner.answer = answer;
        bench.controller->OnAttach();
        EXPECT_EQ(bench.controller->GetControllerIndex(), -1);
        EXPECT_EQ(bench.controller->GetControllerName(), CString());
    }
}

TEST(FPControllerTest, WithoutAnOwnerCallbackNothingIsReportedAndTheIndexIsStored)
{
    ScopedEngineSettings settings;
    ControllerBench bench;
    bench.controller->OnAttach();
    Trigger(bench.name);
    EXPECT_TRUE(bench.owner.calls.empty());
    EXPECT_EQ(bench.controller->GetControllerName(), CString("Cutoff"));

    const std::vector<BYTE> stored = ArchiveBytes([](CArchive& ar) { ar << INT(5); });
    ReadArchive(stored, [&](CArchive& ar) { bench.controller->LoadBin(ar, 157); });
    EXPECT_EQ(bench.controller->GetControllerIndex(), 5);
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { bench.controller->SaveBin(ar); }), stored);
    EXPECT_THROW(ReadArchive({1, 2}, [&](CArchive& ar) { bench.controller->LoadBin(ar, 157); }),
                 CArchiveException);
}

} // namespace
