// Registration tables are checked: a row whose id is no type id, or an id that an earlier
// row has already, is refused and reported; the sound rows enter.
#include "catalogue/CInstPlaceholders.h"
#include "catalogue/ComponentFactory.h"
#include "catalogue/InstClassTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The address serves as a marker: the tests look for it in the factory table and do not call the
// function. The second function of this kind lets them tell two competing rows for one id apart.
CInst* CreateNothing(int32_t, CSynth*, CInstCustom*, int32_t, int32_t)
{
    return nullptr;
}

CInst* CreateNothingEither(int32_t, CSynth*, CInstCustom*, int32_t, int32_t)
{
    return nullptr;
}

// Scans the whole table, not just the slot of the refused id, so a refused row that landed under
// some other id would show too.
bool AnySlotHolds(InstCreateFunc create)
{
    for (uint32_t id = 0; id < uint32_t(kFactorySlots); ++id) {
        if (GetComponentFactoryTable()[id] == create)
            return true;
    }
    return false;
}

TEST(InstClassTables, AnIdOutsideTheTypesIsRefusedAndTheSoundRowsEnter)
{
    // CInstWebCam (648) is a placeholder the catalogue holds; put it back afterwards.
    const InstClassEntry table[] = {
        {1200, 0, &CreateNothing},
        {648, 1200, &CreateNothing},
        {648, 0, &CreateNothingEither},
    };
    // The second row fails on its second field, 1200, yet its fault carries the row's own id, 648.
    // A refused row does not claim its id, so the third row enters instead of counting as a
    // repeat.
    std::vector<InstClassFault> faults = RegisterInstClassTables({table});
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].id, 1200);
    EXPECT_EQ(faults[0].kind, InstClassFaultKind::kNoSuchId);
    EXPECT_EQ(faults[1].id, 648);
    EXPECT_EQ(faults[1].kind, InstClassFaultKind::kNoSuchId);
    EXPECT_EQ(DescribeInstClassFaults(faults),
              "type id 1200: no such type id\ntype id 648: no such type id\n");
    EXPECT_FALSE(AnySlotHolds(&CreateNothing));
    EXPECT_EQ(GetComponentFactoryTable()[648], &CreateNothingEither);
    // The tests share one factory table, and a marker left in slot 648 would make the later
    // searches for it succeed.
    RegisterInstClass({648, 0, &CreateInstOf<CInstWebCam>});
}

TEST(InstClassTables, AnIdTwiceAcrossTablesKeepsItsFirstRow)
{
    const InstClassEntry first[] = {{648, 0, &CreateNothing}};
    const InstClassEntry second[] = {{649, 0, &CreateInstOf<CInstImShow>},
                                     {648, 0, &CreateNothingEither}};
    // Repeats are looked for across the tables of one call, in the order given, so the row in the
    // first table wins.
    std::vector<InstClassFault> faults = RegisterInstClassTables({first, second});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].id, 648);
    EXPECT_EQ(faults[0].kind, InstClassFaultKind::kTwice);
    EXPECT_EQ(DescribeInstClassFaults(faults), "type id 648: registered twice\n");
    EXPECT_EQ(GetComponentFactoryTable()[648], &CreateNothing);
    EXPECT_FALSE(AnySlotHolds(&CreateNothingEither));
    RegisterInstClass({648, 0, &CreateInstOf<CInstWebCam>});
}

TEST(InstClassTables, CheckingEntersNothing)
{
    const InstClassEntry table[] = {{0, 0, &CreateNothing},
                                    {648, 0, &CreateNothingEither},
                                    {648, 0, &CreateNothingEither}};
    // Id 0 is refused as a row's own id, although 0 passes in the second field.
    std::vector<InstClassFault> faults = CheckInstClassTables({table});
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].kind, InstClassFaultKind::kNoSuchId);
    EXPECT_EQ(faults[1].kind, InstClassFaultKind::kTwice);
    EXPECT_FALSE(AnySlotHolds(&CreateNothingEither));
    EXPECT_TRUE(CheckInstClassTables(GetCatalogueClassTables()).empty());
}

} // namespace
