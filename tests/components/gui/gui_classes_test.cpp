// Every front-panel class enters the factory under the ids its rows give it.
#include "catalogue/ComponentFactory.h"
#include "catalogue/InstClassTables.h"
#include "components/gui/GuiClasses.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GuiClasses, EveryClassHasItsFactoryRow)
{
    ASSERT_FALSE(GetGuiClasses().empty());
    EXPECT_EQ(DescribeInstClassFaults(CheckInstClassTables({GetGuiClasses()})), "");
    RegisterInstClassTables({GetGuiClasses()});
    for (const FactoryRow& row : GetFactoryRows()) {
        for (const InstClassEntry& entry : GetGuiClasses()) {
            if (std::strcmp(row.className, entry.className) == 0) {
                EXPECT_EQ(GetComponentFactoryTable()[row.id], entry.create) << row.id;
            }
        }
    }
}

} // namespace
