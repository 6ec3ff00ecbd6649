// The twenty type ids that only the 32-bit x86 deliverables work: each resolves in the
// registered factory to the class this build serves it with, through one table only.
#include "catalogue/CInstPlaceholders.h"
#include "catalogue/ComponentFactory.h"
#include "catalogue/PrimitiveSymbols.h"
#include "catalogue/all/AllComponentClasses.h"
#if CORVANE_X86_COMPONENTS
#include "components/x86/X86Classes.h"
#include "components/x86/daq/CInstMCDAQ.h"
#include "components/x86/video/CInstVlcAudioStreamIn.h"
#include "components/x86/video/CInstVlcVideoStreamIn.h"
#include "components/x86/zigbee/CInstNetvoxUSB.h"
#include "components/x86/vision/CInstCamShift.h"
#include "components/x86/vision/CInstCannyEdge.h"
#include "components/x86/vision/CInstColourDetect.h"
#include "components/x86/vision/CInstGaussianBlur.h"
#include "components/x86/vision/CInstHaarFace.h"
#include "components/x86/vision/CInstImShow.h"
#include "components/x86/vision/CInstMotionDetect.h"
#include "components/x86/vision/CInstWebCam.h"
#include "components/x86/video/CInstVideoDelay.h"
#include "components/x86/video/CInstVideoSave.h"
constexpr bool kX86Components = true;
#else
constexpr bool kX86Components = false;
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeindex>

namespace {

struct ServedType {
    int id;
    std::type_index cls;
};

// The class each id is served with in this build.
const ServedType kServed[] = {
    {595, typeid(CInstGaussianBlur)},     {596, typeid(CInstHaarFace)},
    {597, typeid(CInstCamShift)},         {598, typeid(CInstColourDetect)},
    {599, typeid(CInstMotionDetect)},     {600, typeid(CInstVideoSave)},
    {602, typeid(CInstVideoDelay)},       {603, typeid(CInstVlcAudioStreamIn)},
    {648, typeid(CInstWebCam)},           {649, typeid(CInstImShow)},
    {650, typeid(CInstCannyEdge)},        {661, typeid(CInstVlcVideoStreamIn)},
    {1025, typeid(CInstMCDAQ1208FS)},     {1031, typeid(CInstMCDAQ1608FS)},
    {1073, typeid(CInstMCDAQUSBTEMP)},    {1037, typeid(CInstNetvoxUSB)},
    {1038, typeid(CInstNetvoxPowerOutlet)}, {1039, typeid(CInstNetvoxTempSensor)},
    {1040, typeid(CInstNetvoxAlarmSecurity)}, {1041, typeid(CInstNetvoxLightSensor)},
};

// The table this build registers the ids from.
std::span<const InstClassEntry> ServingTable()
{
#if CORVANE_X86_COMPONENTS
    return GetX86Classes();
#else
    return GetPlaceholderClasses();
#endif
}

// How many rows for the id the tables hold.
long RowsFor(const InstClassTables& tables, int id)
{
    long rows = 0;
    for (std::span<const InstClassEntry> table : tables)
        rows += std::count_if(table.begin(), table.end(), [id](const InstClassEntry& row) { return row.id == id; });
    return rows;
}

TEST(X86Classes, EachIdResolvesToTheClassThisBuildServesItWith)
{
    ASSERT_EQ(DescribeInstClassFaults(RegisterAllComponentClasses()), "");
    InstallComponentCatalogue();
    const std::span<const InstClassEntry> serving = ServingTable();
    ASSERT_EQ(serving.size(), std::size(kServed)) << "the serving table holds exactly the twenty ids";
    const InstClassTables all = GetAllComponentClassTables();
    for (const ServedType& served : kServed) {
        SCOPED_TRACE(served.id);
        EXPECT_EQ(RowsFor(all, served.id), 1);
        const auto row = std::find_if(serving.begin(), serving.end(),
                                      [&](const InstClassEntry& r) { return r.id == served.id; });
        ASSERT_NE(row, serving.end());
        EXPECT_EQ(GetComponentFactoryTable()[uint32_t(served.id)], row->create);
        std::unique_ptr<CInst> inst(CreateInstByTypeId(uint32_t(served.id), nullptr, nullptr, 0, 0));
        ASSERT_NE(inst, nullptr);
        EXPECT_EQ(std::type_index(typeid(*inst)), served.cls);
        EXPECT_EQ(inst->GetTypeId(), served.id);
        EXPECT_EQ(inst->GetTypeRecord(), GetPrimitiveSymbol(served.id));
    }
}

// The catalogue's own tables hold the placeholders' rows only where no x86 component
// library registers for them, so no id is served twice.
TEST(X86Classes, TheCatalogueKeepsThePlaceholdersOnlyWithoutTheX86Components)
{
    const InstClassTables own = GetCatalogueClassTables();
    for (const ServedType& served : kServed)
        EXPECT_EQ(RowsFor(own, served.id), kX86Components ? 0 : 1) << served.id;
}

}  // namespace
