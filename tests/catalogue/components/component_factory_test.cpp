#include "CatalogueTestSupport.h"
#include "ExpectedCatalogue.h"

#include "catalogue/CInstPlaceholders.h"
#include "catalogue/ComponentFactory.h"
#include "catalogue/ShortcutKeys.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/modules/CInstCustom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

class ComponentFactory : public testing::Test {
protected:
    void SetUp() override { InstallComponentCatalogue(); }

    ScopedRunMode m_runMode{3};
};

std::string ClassOf(int id)
{
    const FactoryRow* row = GetFactoryRow(id);
    return row ? row->className : "";
}

TEST_F(ComponentFactory, RowsAsData)
{
    std::span<const FactoryRow> rows = GetFactoryRows();
    ASSERT_FALSE(rows.empty());
    std::set<int> redirected;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_GE(rows[i].id, 1);
        EXPECT_LE(rows[i].id, 1199);
        if (i > 0) {
            EXPECT_LT(rows[i - 1].id, rows[i].id);
        }
        int carried = GetCarriedTypeId(rows[i].id);
        if (carried != rows[i].id) {
            redirected.insert(rows[i].id);
            // A carried id is a row of the same class, except the retired ids, which
            // become modules.
            std::string expectedClass = ClassOf(rows[i].id) == "CInstDeprecated"
                                            ? "CInstCustom"
                                            : ClassOf(rows[i].id);
            EXPECT_EQ(ClassOf(carried), expectedClass);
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
    EXPECT_EQ(GetFactoryRow(0), nullptr);
    EXPECT_EQ(GetCarriedTypeId(14), -1);
    EXPECT_EQ(GetCarriedTypeId(1200), -1);
}

TEST_F(ComponentFactory, EveryRedirectedId)
{
    for (const ExpectedRedirect& r : kExpectedRedirects) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(ClassOf(r.id), r.className);
        EXPECT_EQ(GetCarriedTypeId(r.id), r.carriedId);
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

TEST_F(ComponentFactory, NothingForIdsWithoutRowOrClass)
{
    // Descriptors without a component class.
    for (int id : {429, 430, 462, 463, 594, 611, 651, 652, 654, 655, 656, 658, 1018}) {
        SCOPED_TRACE(id);
        EXPECT_NE(GetPrimitiveSymbol(id), nullptr);
        EXPECT_EQ(GetFactoryRow(id), nullptr);
        EXPECT_EQ(CreateInstByTypeId(uint32_t(id), nullptr, nullptr, 0, 0), nullptr);
    }
    for (uint32_t id : {0u, 14u, 21u, 1100u, 1200u, uint32_t(-1)})
        EXPECT_EQ(CreateInstByTypeId(id, nullptr, nullptr, 0, 0), nullptr) << id;
    // A row whose class has not joined yet.
    EXPECT_EQ(CreateInstByTypeId(1199, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(CreateInstanceOfType(nullptr, 1199, nullptr, 0, 0), nullptr);
}

struct Placeholder {
    int id;
    unsigned nameId;
    unsigned descriptionId;
};

TEST_F(ComponentFactory, PlaceholdersTakeTheirDescriptors)
{
    auto lookup = [](unsigned id) {
        CString text;
        text.Format("text %u", id);
        return text;
    };
    StringResourceLookup previous = SetStringResourceLookup(lookup);
    for (Placeholder p : {Placeholder{595, 22169, 22168}, Placeholder{596, 22403, 22402},
                          Placeholder{597, 20630, 20629}, Placeholder{598, 20925, 20924},
                          Placeholder{599, 23523, 23522}, Placeholder{600, 25884, 25883},
                          Placeholder{602, 25874, 25873}, Placeholder{603, 26400, 26401},
                          Placeholder{648, 20668, 20667}, Placeholder{649, 22580, 22579},
                          Placeholder{650, 20654, 20653}, Placeholder{661, 25901, 25900}}) {
        SCOPED_TRACE(p.id);
        std::unique_ptr<CInst> inst(CreateInstByTypeId(uint32_t(p.id), nullptr, nullptr, 3, 4));
        ASSERT_NE(inst, nullptr);
        const CPrimitiveSymbol* symbol = GetPrimitiveSymbol(p.id);
        EXPECT_EQ(inst->GetTypeId(), p.id);
        EXPECT_EQ(inst->GetTypeRecord(), symbol);
        ASSERT_EQ(inst->GetInputCount(), symbol->GetInputCount());
        ASSERT_EQ(inst->GetOutputCount(), symbol->GetOutputCount());
        for (int i = 0; i < symbol->GetInputCount(); ++i)
            EXPECT_EQ(inst->GetInputConnector(int16_t(i))->GetType(), symbol->GetInputType(i));
        EXPECT_EQ(inst->GetOutputConnector(0)->GetXOffset(), 9);
        EXPECT_EQ(inst->GetOutputConnector(0)->GetYOffset(), 3);
        EXPECT_EQ(std::string(inst->GetTypeName()), "text " + std::to_string(p.nameId));
        EXPECT_EQ(std::string(inst->GetTypeDescription()),
                  "text " + std::to_string(p.descriptionId));
    }
    SetStringResourceLookup(nullptr);
    std::unique_ptr<CInst> webcam(CreateInstByTypeId(648, nullptr, nullptr, 0, 0));
    EXPECT_NE(dynamic_cast<CInstWebCam*>(webcam.get()), nullptr);
    EXPECT_EQ(webcam->GetTypeName(), "");
    EXPECT_EQ(webcam->GetTypeDescription(), "");
    SetStringResourceLookup(previous);
}

TEST_F(ComponentFactory, ModulesAndRegisteredClasses)
{
    for (uint32_t id : {1u, 542u, 543u}) {
        SCOPED_TRACE(id);
        std::unique_ptr<CInst> module(CreateInstByTypeId(id, nullptr, nullptr, 0, 0));
        ASSERT_NE(dynamic_cast<CInstCustom*>(module.get()), nullptr);
        EXPECT_EQ(module->GetTypeId(), 1);
        EXPECT_EQ(module->GetInputCount(), 0);  // modules make their own connectors
    }
    std::unique_ptr<CInst> a(CreateInstByTypeId(648, nullptr, nullptr, 0, 0));
    std::unique_ptr<CInst> b(CreateInstByTypeId(648, nullptr, nullptr, 0, 0));
    EXPECT_NE(a, b);

    // A class enters its create function under all of its ids.
    static int lastRequested = 0;
    auto create = [](int32_t typeId, CSynth*, CInstCustom*, int32_t, int32_t) -> CInst* {
        lastRequested = typeId;
        return nullptr;
    };
    EXPECT_EQ(RegisterInstClass("CInstStreamMath", create), 16);
    EXPECT_EQ(CreateInstByTypeId(298, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(lastRequested, 298);
    EXPECT_EQ(GetComponentFactoryTable()[1137], InstCreateFunc(create));
    EXPECT_EQ(RegisterInstClass("CInstStreamMath", nullptr), 16);
    EXPECT_EQ(GetComponentFactoryTable()[298], nullptr);
    EXPECT_EQ(RegisterInstClass("CInstNoSuchClass", create), 0);

    // A working class replaces its placeholder, whenever it registers.
    EXPECT_EQ(RegisterInstClass("CInstWebCam", create), 1);
    EXPECT_EQ(CreateInstByTypeId(648, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(lastRequested, 648);
    RegisterInstClass("CInstWebCam", &CreateInstOf<CInstWebCam>);
}

TEST(ShortcutKeys, Pairs)
{
    struct Pair {
        int type;
        char key;
    };
    for (Pair p : {Pair{1, 'M'}, Pair{11, 'F'}, Pair{17, 'Z'}, Pair{22, 'Q'}, Pair{29, 'D'},
                   Pair{88, 'S'}, Pair{138, 'I'}, Pair{139, 'O'}, Pair{154, 'C'}, Pair{236, 'A'},
                   Pair{401, 'T'}, Pair{402, 'R'}, Pair{406, 'B'}, Pair{1110, 'E'},
                   Pair{1191, 'G'}, Pair{1192, 'P'}}) {
        EXPECT_EQ(GetShortcutKeyForType(p.type), p.key);
        EXPECT_EQ(GetTypeForShortcutKey(p.key), p.type);
    }
    EXPECT_EQ(GetShortcutKeyForType(2), 0);
    EXPECT_EQ(GetTypeForShortcutKey('a'), -1);
    EXPECT_EQ(GetTypeForShortcutKey('X'), -1);
    EXPECT_EQ(GetTypeForShortcutKey('L'), -1);
    EXPECT_EQ(GetTypeForShortcutKey(0x100 | 'E'), 1110);  // only the low 8 bits count
}

}  // namespace
