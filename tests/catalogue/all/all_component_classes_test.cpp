// The factory as the whole build fills it: every row's class registered or knowingly
// unbuilt, every registered class reached by its rows, and every component created with
// the type its row gives it.
#include "UnbuiltClasses.h"

#include "catalogue/ComponentFactory.h"
#include "catalogue/PrimitiveSymbols.h"
#include "catalogue/all/AllComponentClasses.h"
#include "engine/protocol/CInst.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace {

class AllComponentClasses : public testing::Test {
protected:
    void SetUp() override
    {
        EXPECT_EQ(DescribeInstClassFaults(RegisterAllComponentClasses()), "");
        InstallComponentCatalogue();
        for (std::span<const InstClassEntry> table : GetAllComponentClassTables()) {
            for (const InstClassEntry& entry : table)
                m_registered[entry.className] = entry.create;
        }
    }

    // The create function the tables give the class of a row; null when unbuilt.
    InstCreateFunc CreateOf(const FactoryRow& row) const
    {
        auto it = m_registered.find(row.className);
        return it != m_registered.end() ? it->second : nullptr;
    }

    std::map<std::string, InstCreateFunc> m_registered;
    ScopedRunMode m_runMode{3};
};

TEST_F(AllComponentClasses, TheTablesAreSound)
{
    EXPECT_EQ(DescribeInstClassFaults(CheckInstClassTables(GetAllComponentClassTables())), "");
}

TEST_F(AllComponentClasses, EveryRowsClassIsRegisteredOrKnowinglyUnbuilt)
{
    const std::set<std::string> unbuilt(kUnbuiltClasses.begin(), kUnbuiltClasses.end());
    EXPECT_EQ(unbuilt.size(), kUnbuiltClasses.size()) << "a class listed twice";
    std::set<std::string> named;
    for (const FactoryRow& row : GetFactoryRows()) {
        named.insert(row.className);
        const bool registered = m_registered.count(row.className) != 0;
        const bool listed = unbuilt.count(row.className) != 0;
        EXPECT_NE(registered, listed)
            << row.className << (registered ? " is registered: take it off the unbuilt list"
                                            : " is neither registered nor listed as unbuilt");
    }
    for (const std::string& name : unbuilt)
        EXPECT_EQ(named.count(name), 1u) << name << " is listed as unbuilt but no row names it";
    for (const auto& [name, create] : m_registered)
        EXPECT_EQ(named.count(name), 1u) << name << " is registered but no row names it";
}

TEST_F(AllComponentClasses, EachIdHoldsTheCreateFunctionOfItsRowsClass)
{
    std::map<int, const FactoryRow*> rows;
    for (const FactoryRow& row : GetFactoryRows())
        rows[row.id] = &row;
    for (int id = 0; id < kFactorySlots; ++id) {
        auto it = rows.find(id);
        EXPECT_EQ(GetComponentFactoryTable()[uint32_t(id)],
                  it != rows.end() ? CreateOf(*it->second) : nullptr)
            << id;
    }
}

TEST_F(AllComponentClasses, EveryRegisteredIdCreatesItsClassCarryingTheRowsType)
{
    for (const FactoryRow& row : GetFactoryRows()) {
        if (!CreateOf(row))
            continue;
        SCOPED_TRACE(row.id);
        std::unique_ptr<CInst> inst;
        try {
            inst.reset(CreateInstByTypeId(row.id, nullptr, nullptr, 2, 3));
        } catch (const std::exception& error) {
            // A retired type is rebuilt from its built-in module, which may still be empty
            // (tests/engine/modules/module_resource_test.cpp); nothing else may throw.
            EXPECT_STREQ(row.className, "CInstDeprecated") << error.what();
            continue;
        }
        ASSERT_NE(inst, nullptr) << row.className;
        // The host's audio end points have no catalogue entry (the engine gives them their
        // channels itself), so their components carry none.
        if (!GetPrimitiveSymbol(GetCarriedTypeId(row.id))) {
            EXPECT_EQ(inst->GetTypeId(), 0) << row.className;
            continue;
        }
        EXPECT_EQ(inst->GetTypeId(), GetCarriedTypeId(row.id)) << row.className;
        // Created again from the type it carries, it is the same class.
        std::unique_ptr<CInst> again(
            CreateInstByTypeId(uint32_t(inst->GetTypeId()), nullptr, nullptr, 2, 3));
        ASSERT_NE(again, nullptr) << row.className;
        EXPECT_EQ(typeid(*again), typeid(*inst)) << row.className;
    }
}

} // namespace
