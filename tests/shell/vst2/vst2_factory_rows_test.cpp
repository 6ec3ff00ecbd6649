// The factory rows the VST 2 deliverables put over the common ones.
#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "devices/host/CInstVstCanDo.h"
#include "shell/vst2/Vst2FactoryRows.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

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
