// Every front-panel class enters the factory under the ids its rows give it.
#include "catalogue/ComponentFactory.h"
#include "components/gui/GuiClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::pair<std::string, int>>* g_entered = nullptr;

int Recording(const char* className, InstCreateFunc create)
{
    int ids = RegisterInstClass(className, create);
    g_entered->emplace_back(className, ids);
    return ids;
}

TEST(GuiClasses, EveryClassHasItsFactoryRow)
{
    std::vector<std::pair<std::string, int>> entered;
    g_entered = &entered;
    RegisterGuiClasses(&Recording);
    g_entered = nullptr;
    ASSERT_FALSE(entered.empty());
    for (const auto& [name, ids] : entered)
        EXPECT_GT(ids, 0) << name;
}

} // namespace
