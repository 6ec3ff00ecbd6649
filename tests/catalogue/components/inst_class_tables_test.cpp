// Registration tables are checked: an entry whose class no row names, or a class that an
// earlier entry named already, is refused and reported; the sound entries enter.
#include "catalogue/CInstPlaceholders.h"
#include "catalogue/ComponentFactory.h"
#include "catalogue/InstClassTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CInst* CreateNothing(int32_t, CSynth*, CInstCustom*, int32_t, int32_t)
{
    return nullptr;
}

CInst* CreateNothingEither(int32_t, CSynth*, CInstCustom*, int32_t, int32_t)
{
    return nullptr;
}

bool AnySlotHolds(InstCreateFunc create)
{
    for (uint32_t id = 0; id < uint32_t(kFactorySlots); ++id) {
        if (GetComponentFactoryTable()[id] == create)
            return true;
    }
    return false;
}

TEST(InstClassTables, AMisspeltNameIsRefusedAndTheSoundEntriesEnter)
{
    // CInstWebCam (648) is a placeholder the catalogue holds; put it back afterwards.
    const InstClassEntry table[] = {
        {"CInstWebCamm", &CreateNothing},
        {"CInstWebCam", &CreateNothingEither},
    };
    std::vector<InstClassFault> faults = RegisterInstClassTables({table});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].className, "CInstWebCamm");
    EXPECT_EQ(faults[0].kind, InstClassFaultKind::kNoRow);
    EXPECT_EQ(DescribeInstClassFaults(faults), "CInstWebCamm: no factory row names the class\n");
    EXPECT_FALSE(AnySlotHolds(&CreateNothing));
    EXPECT_EQ(GetComponentFactoryTable()[648], &CreateNothingEither);
    RegisterInstClass("CInstWebCam", &CreateInstOf<CInstWebCam>);
}

TEST(InstClassTables, AClassNamedTwiceAcrossTablesKeepsItsFirstEntry)
{
    const InstClassEntry first[] = {{"CInstWebCam", &CreateNothing}};
    const InstClassEntry second[] = {{"CInstImShow", &CreateInstOf<CInstImShow>},
                                     {"CInstWebCam", &CreateNothingEither}};
    std::vector<InstClassFault> faults = RegisterInstClassTables({first, second});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].className, "CInstWebCam");
    EXPECT_EQ(faults[0].kind, InstClassFaultKind::kTwice);
    EXPECT_EQ(DescribeInstClassFaults(faults), "CInstWebCam: registered twice\n");
    EXPECT_EQ(GetComponentFactoryTable()[648], &CreateNothing);
    EXPECT_FALSE(AnySlotHolds(&CreateNothingEither));
    RegisterInstClass("CInstWebCam", &CreateInstOf<CInstWebCam>);
}

TEST(InstClassTables, CheckingEntersNothing)
{
    const InstClassEntry table[] = {{"CInstNoSuchClass", &CreateNothing},
                                    {"CInstWebCam", &CreateNothingEither},
                                    {"CInstWebCam", &CreateNothingEither}};
    std::vector<InstClassFault> faults = CheckInstClassTables({table});
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].kind, InstClassFaultKind::kNoRow);
    EXPECT_EQ(faults[1].kind, InstClassFaultKind::kTwice);
    EXPECT_FALSE(AnySlotHolds(&CreateNothingEither));
    EXPECT_TRUE(CheckInstClassTables(GetCatalogueClassTables()).empty());
}

} // namespace
