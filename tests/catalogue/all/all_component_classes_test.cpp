// The factory as the whole build fills it: every id with one row and its class registered,
// every id holding its row's create function, and every component created with the type
// its row gives it.
#include "catalogue/ComponentFactory.h"
#include "catalogue/PrimitiveSymbols.h"
#include "catalogue/all/AllComponentClasses.h"
#include "engine/modules/CInstDeprecated.h"
#include "engine/protocol/CInst.h"
#include "tests/catalogue/components/ExpectedCatalogue.h"
#include "tests/support/ScopedRunMode.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace {

const InstCreateFunc kDeprecated = &CreateInstOf<CInstDeprecated>;

class AllComponentClasses : public testing::Test {
protected:
    void SetUp() override
    {
        EXPECT_EQ(DescribeInstClassFaults(RegisterAllComponentClasses()), "");
        InstallComponentCatalogue();
        for (std::span<const InstClassEntry> table : GetAllComponentClassTables()) {
            for (const InstClassEntry& row : table)
                m_rows[row.id] = &row;
        }
    }

    // The row of an id; null when it has none.
    const InstClassEntry* RowOf(int id) const
    {
        auto it = m_rows.find(id);
        return it != m_rows.end() ? it->second : nullptr;
    }

    int CarriedOf(const InstClassEntry& row) const
    {
        return row.carriedId ? row.carriedId : row.id;
    }

    // The class an id creates; empty when it has no class. A retired type is rebuilt
    // from its built-in module, which may still be empty, so it is told by its function.
    std::string ClassOf(int id) const
    {
        const InstClassEntry* row = RowOf(id);
        if (!row || !row->create)
            return "";
        if (row->create == kDeprecated)
            return "CInstDeprecated";
        std::unique_ptr<CInst> inst(row->create(id, nullptr, nullptr, 0, 0));
        if (!inst)
            return "";
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(*inst).name(), nullptr, nullptr, &status), &std::free);
        return status == 0 ? name.get() : typeid(*inst).name();
    }

    std::map<int, const InstClassEntry*> m_rows;
    ScopedRunMode m_runMode{3};
};

TEST_F(AllComponentClasses, TheTablesAreSound)
{
    EXPECT_EQ(DescribeInstClassFaults(CheckInstClassTables(GetAllComponentClassTables())), "");
}

TEST_F(AllComponentClasses, EachIdHasOneCreator)
{
    // A second row of an id is a fault.
    EXPECT_EQ(DescribeInstClassFaults(CheckInstClassTables(GetAllComponentClassTables())), "");
}

TEST_F(AllComponentClasses, EachIdHoldsTheCreateFunctionOfItsRow)
{
    for (int id = 0; id < kFactorySlots; ++id) {
        const InstClassEntry* row = RowOf(id);
        EXPECT_EQ(GetComponentFactoryTable()[uint32_t(id)], row ? row->create : nullptr) << id;
    }
}

TEST_F(AllComponentClasses, RowsAsData)
{
    std::set<int> redirected;
    for (const auto& [id, row] : m_rows) {
        SCOPED_TRACE(id);
        const int carried = CarriedOf(*row);
        if (row->create) {
            EXPECT_EQ(GetCarriedTypeId(id), carried);
        }
        if (carried != id) {
            redirected.insert(id);
            // A carried id is a row of the same class, except the retired ids, which
            // become modules.
            const InstClassEntry* carriedRow = RowOf(carried);
            ASSERT_NE(carriedRow, nullptr) << "carried " << carried;
            EXPECT_EQ(carriedRow->create,
                      row->create == kDeprecated ? RowOf(1)->create : row->create);
        }
        // Every carried type has a descriptor but the engine's host end points.
        if (carried != 207 && carried != 332) {
            EXPECT_NE(GetPrimitiveSymbol(carried), nullptr) << "carried " << carried;
        }
    }
    // The redirected rows are exactly those of the table the classes were written from.
    std::set<int> expected;
    for (const ExpectedRedirect& r : kExpectedRedirects)
        expected.insert(r.id);
    EXPECT_EQ(redirected, expected);
    EXPECT_EQ(RowOf(0), nullptr);
    EXPECT_EQ(GetCarriedTypeId(14), -1);
    EXPECT_EQ(GetCarriedTypeId(1200), -1);
}

TEST_F(AllComponentClasses, EveryRedirectedId)
{
    for (const ExpectedRedirect& r : kExpectedRedirects) {
        SCOPED_TRACE(r.id);
        const InstClassEntry* row = RowOf(r.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(CarriedOf(*row), r.carriedId);
        // An unbuilt id has no class to tell yet.
        if (row->create) {
            EXPECT_EQ(ClassOf(r.id), r.className);
            EXPECT_EQ(GetCarriedTypeId(r.id), r.carriedId);
        }
    }
    struct Example {
        int id;
        int carried;
        const char* className;
    };
    for (Example e : {Example{298, 15, "CInstStreamMath"}, Example{15, 15, "CInstStreamMath"},
                      Example{117, 88, "CInstAllEdit"}, Example{406, 406, "CInstAllEdit"},
                      Example{187, 401, "CInstWirelessOut"}, Example{419, 419, "CInstWirelessOut"},
                      Example{542, 1, "CInstCustom"}, Example{543, 1, "CInstCustom"},
                      Example{59, 1042, "CInstAllAdd"}, Example{13, 1, "CInstDeprecated"},
                      Example{1190, 1, "CInstDeprecated"}, Example{1007, 1059, "CInstAllArrayBuilder"},
                      Example{1016, 1054, "CInstAllLSwitch"}, Example{1191, 1191, "CInstModuleGui"}}) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(ClassOf(e.id), e.className);
        EXPECT_EQ(GetCarriedTypeId(e.id), e.carried);
    }
}

TEST_F(AllComponentClasses, EveryRegisteredIdCreatesItsClassCarryingTheRowsType)
{
    for (const auto& [id, row] : m_rows) {
        if (!row->create)
            continue;
        SCOPED_TRACE(id);
        std::unique_ptr<CInst> inst;
        try {
            inst.reset(CreateInstByTypeId(uint32_t(id), nullptr, nullptr, 2, 3));
        } catch (const std::exception& error) {
            // Every retired type is rebuilt from a built-in module that has a body.
            ADD_FAILURE() << error.what();
            continue;
        }
        ASSERT_NE(inst, nullptr);
        // The host's audio end points have no catalogue entry (the engine gives them their
        // channels itself), so their components carry none.
        if (!GetPrimitiveSymbol(GetCarriedTypeId(id))) {
            EXPECT_EQ(inst->GetTypeId(), 0);
            continue;
        }
        EXPECT_EQ(inst->GetTypeId(), GetCarriedTypeId(id));
        // Created again from the type it carries, it is the same class.
        std::unique_ptr<CInst> again(
            CreateInstByTypeId(uint32_t(inst->GetTypeId()), nullptr, nullptr, 2, 3));
        ASSERT_NE(again, nullptr);
        // A retired type becomes a module, and its type gives a plain module again.
        if (row->create == kDeprecated)
            EXPECT_EQ(typeid(*again), typeid(CInstCustom));
        else
            EXPECT_EQ(typeid(*again), typeid(*inst));
    }
}

} // namespace
