// Every front-panel class enters the factory under the ids of its rows.
#include "catalogue/ComponentFactory.h"
#include "catalogue/InstClassTables.h"
#include "components/gui/GuiClasses.h"

#include <gtest/gtest.h>

namespace {

TEST(GuiClasses, EveryClassHasItsFactoryRow)
{
    ASSERT_FALSE(GetGuiClasses().empty());
    EXPECT_EQ(DescribeInstClassFaults(CheckInstClassTables({GetGuiClasses()})), "");
    RegisterInstClassTables({GetGuiClasses()});
    for (const InstClassEntry& row : GetGuiClasses())
        EXPECT_EQ(GetComponentFactoryTable()[row.id], row.create) << row.id;
}

} // namespace
