// The placeholders of the device types on the hardware bases, and the clock components:
// created by type id, named from the string table, and ticking as their bases do.
#include "CatalogueTestSupport.h"

#include "catalogue/CInstPlaceholders.h"
#include "catalogue/CInstTickers.h"
#include "catalogue/ComponentFactory.h"
#include "catalogue/StringResources.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "engine/modules/ModuleContents.h"
#include "engine/events/TimerService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Stands in for the string table: each id yields a text holding that id, so 23287 gives "text
// 23287" and a test can tell which string was requested.
CString NumberedText(unsigned id)
{
    CString text;
    text.Format("text %u", id);
    return text;
}

// Runs each test with the catalogue installed and NumberedText as the string lookup. TearDown puts
// the former lookup back even when an assertion ends a test early or the test has set the lookup
// to null.
class DeviceComponents : public testing::Test {
protected:
    void SetUp() override
    {
        InstallComponentCatalogue();
        m_previous = SetStringResourceLookup(&NumberedText);
    }
    void TearDown() override { SetStringResourceLookup(m_previous); }

    ScopedRunMode m_runMode{3};
    StringResourceLookup m_previous = nullptr;
};

enum class Base { ioTicker, io, ticker25, ticker40 };

struct Row {
    int id;
    unsigned nameId;
    unsigned descriptionId;
    Base base;
};

// True when the component is of the given base or derives from it. Each value needs its own case
// because the type in a dynamic_cast, with its period, is fixed at compile time.
bool HasBase(CInst* inst, Base base)
{
    switch (base) {
    case Base::ioTicker: return dynamic_cast<CInstIOComponentTickerBase*>(inst) != nullptr;
    case Base::io: return dynamic_cast<CInstIOComponentBase*>(inst) != nullptr;
    case Base::ticker25: return dynamic_cast<CInstTickerBase<25>*>(inst) != nullptr;
    case Base::ticker40: return dynamic_cast<CInstTickerBase<40>*>(inst) != nullptr;
    }
    return false;
}

TEST_F(DeviceComponents, CreatedByTypeIdOnTheirBasesWithTheirTexts)
{
    for (Row r : {Row{1025, 23287, 23286, Base::ioTicker}, Row{1031, 23289, 23288, Base::ioTicker},
                  Row{1073, 23291, 23290, Base::ioTicker}, Row{1037, 23777, 23776, Base::io},
                  Row{1038, 23749, 23748, Base::io}, Row{1039, 23774, 23773, Base::io},
                  Row{1040, 23701, 23700, Base::io}, Row{1041, 23722, 23721, Base::io},
                  Row{459, 25750, 25749, Base::ticker25}, Row{181, 26248, 26247, Base::ticker40}}) {
        SCOPED_TRACE(r.id);
        std::unique_ptr<CInst> inst(CreateInstByTypeId(uint32_t(r.id), nullptr, nullptr, 3, 4));
        ASSERT_NE(inst, nullptr);
        EXPECT_TRUE(HasBase(inst.get(), r.base));
        EXPECT_EQ(inst->GetTypeId(), r.id);
        const CPrimitiveSymbol* symbol = GetPrimitiveSymbol(r.id);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(inst->GetInputCount(), symbol->GetInputCount());
        EXPECT_EQ(inst->GetOutputCount(), symbol->GetOutputCount());
        EXPECT_EQ(std::string(inst->GetTypeName()), "text " + std::to_string(r.nameId));
        EXPECT_EQ(std::string(inst->GetTypeDescription()), "text " + std::to_string(r.descriptionId));
    }
    // Without a lookup the texts are empty; TearDown restores the former one, so the test need
    // not.
    SetStringResourceLookup(nullptr);
    std::unique_ptr<CInst> netvox(CreateInstByTypeId(1037, nullptr, nullptr, 0, 0));
    EXPECT_EQ(netvox->GetTypeName(), "");
    EXPECT_EQ(netvox->GetTypeDescription(), "");
}

// Deletes one component through its ticker interface and another through its listener interface.
// Each delete must run the whole destructor, which shows in the component leaving the lists it had
// joined.
TEST_F(DeviceComponents, ADaqPlaceholderDeletedThroughEitherInterfaceIsDestroyedWhole)
{
    CSynth synth;
    // Expects exactly one ticker after each creation, so one left behind by the first delete would
    // show up as a count of 2 at the second call.
    auto make = [&] {
        CInst* inst = CreateInstByTypeId(1025, &synth, synth.GetTopModule(), 0, 0);
        EXPECT_EQ(IWindowsTicker<10>::CentralTicker::Get().Tickers().size(), 1u);
        return inst;
    };
    // A cast from CInst across to another base of the same object; it gives null if the component
    // lacks that interface. The test owns the component until the delete.
    IWindowsTicker<10>* ticker = dynamic_cast<IWindowsTicker<10>*>(make());
    ASSERT_NE(ticker, nullptr);
    delete ticker;
    EXPECT_TRUE(IWindowsTicker<10>::CentralTicker::Get().Tickers().empty());
    IAboutToCloseListener* listener = dynamic_cast<IAboutToCloseListener*>(make());
    ASSERT_NE(listener, nullptr);
    delete listener;
    EXPECT_TRUE(IWindowsTicker<10>::CentralTicker::Get().Tickers().empty());
    EXPECT_TRUE(synth.GetListeners().aboutToCloseListeners.IsEmpty());
}

// Creates a clock and calls its timer procedure by hand, so the test does not wait for real time.
// N selects the central ticker and is also the period its timer entry must show. A failed ASSERT
// leaves only this function, which must therefore return void.
template <int N> void ExpectOutputFiresOnEveryTick(CSynth& synth, int typeId)
{
    using Central = typename IWindowsTicker<N>::CentralTicker;
    CInst* clock = CreateInstByTypeId(uint32_t(typeId), &synth, synth.GetTopModule(), 0, 0);
    ASSERT_NE(clock, nullptr);
    synth.GetTopModule()->GetContents().AddComponent(clock);
    const TimerEntry* entry = Central::Get().GetTimerEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->elapse, N);
    CConnectorOut* output = clock->GetOutputConnector(0);
    ASSERT_NE(output, nullptr);
    // Both counts are compared with their values before the ticks, so earlier triggers do not
    // matter: two ticks must add 2 to the output's trigger count and 2 to the synth's call id.
    const uint64_t before = output->GetTriggerCount();
    const CallId idBefore = synth.GetCallId();
    TimerProc(nullptr, 0, entry->timerId, 0);
    TimerProc(nullptr, 0, entry->timerId, 0);
    EXPECT_EQ(output->GetTriggerCount(), before + 2);
    EXPECT_EQ(synth.GetCallId(), idBefore + 2);
}

TEST_F(DeviceComponents, ClockComponentsFireOutputZeroOnEveryTickOfTheirPeriod)
{
    CSynth synth;
    // Both clocks use one synth and so one call id, but each period has its own central ticker;
    // the second run ticks only the timer of period 25.
    ExpectOutputFiresOnEveryTick<40>(synth, 181);
    ExpectOutputFiresOnEveryTick<25>(synth, 459);
}

} // namespace
