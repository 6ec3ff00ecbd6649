/*
 * Checks the component factory by type id: ids that create nothing, placeholders that take their
 * connectors and texts from descriptors, modules, and rows registered while the test runs. A
 * separate test covers the shortcut key pairs. The factory table and the string lookup are shared
 * by the whole process, so a test that changes them clears or puts back its changes before it
 * ends.
 */
#include "CatalogueTestSupport.h"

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

    // As a member this is constructed before SetUp runs, so the catalogue is installed in run mode
    // 3; the former mode returns when the fixture is destroyed.
    ScopedRunMode m_runMode{3};
};

TEST_F(ComponentFactory, NothingForIdsWithoutRowOrClass)
{
    // Descriptors without a component class.
    for (int id : {429, 430, 462, 463, 594, 611, 651, 652, 654, 655, 656, 658, 1018}) {
        SCOPED_TRACE(id);
        EXPECT_NE(GetPrimitiveSymbol(id), nullptr);
        EXPECT_EQ(GetCarriedTypeId(id), -1);
        EXPECT_EQ(CreateInstByTypeId(uint32_t(id), nullptr, nullptr, 0, 0), nullptr);
    }
    // The last id is 4294967295: an id far beyond the table must give null, not index past its
    // end.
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
    // The text holds the id that was asked for, so 22169 gives "text 22169" and a swapped name and
    // description would fail the comparisons below.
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
        // The counts are asserted, not merely expected, because the loop below reads the
        // component's connectors up to the descriptor's count.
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
    // With no lookup set, a component is still created and its name and description come back
    // empty.
    SetStringResourceLookup(nullptr);
    std::unique_ptr<CInst> webcam(CreateInstByTypeId(648, nullptr, nullptr, 0, 0));
    EXPECT_NE(dynamic_cast<CInstWebCam*>(webcam.get()), nullptr);
    EXPECT_EQ(webcam->GetTypeName(), "");
    EXPECT_EQ(webcam->GetTypeDescription(), "");
    SetStringResourceLookup(previous);
}

TEST_F(ComponentFactory, ModulesAndRegisteredClasses)
{
    // Ids 542 and 543 also create a module that carries type 1, so GetTypeId gives 1 and not the
    // requested id.
    for (uint32_t id : {1u, 542u, 543u}) {
        SCOPED_TRACE(id);
        std::unique_ptr<CInst> module(CreateInstByTypeId(id, nullptr, nullptr, 0, 0));
        ASSERT_NE(dynamic_cast<CInstCustom*>(module.get()), nullptr);
        EXPECT_EQ(module->GetTypeId(), 1);
        EXPECT_EQ(module->GetInputCount(), 0);  // modules make their own connectors
    }
    std::unique_ptr<CInst> a(CreateInstByTypeId(648, nullptr, nullptr, 0, 0));
    std::unique_ptr<CInst> b(CreateInstByTypeId(648, nullptr, nullptr, 0, 0));
    // Both components are alive here, so different addresses prove that each call makes a new
    // object.
    EXPECT_NE(a, b);

    // A row enters its create function under its id, and carries its type.
    static int lastRequested = 0;
    // The lambda captures nothing, so that it converts to a plain create function; it can still
    // write lastRequested because that is static. Returning null shows that the call arrived
    // without building a component.
    auto create = [](int32_t typeId, CSynth*, CInstCustom*, int32_t, int32_t) -> CInst* {
        lastRequested = typeId;
        return nullptr;
    };
    // Row {298, 15} passes the requested 298 to the create function while the carried type is 15.
    // A carried id of 0 means the row's own id, so 1137 carries 1137.
    EXPECT_TRUE(RegisterInstClass({298, 15, create}));
    EXPECT_TRUE(RegisterInstClass({1137, 0, create}));
    EXPECT_EQ(CreateInstByTypeId(298, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(lastRequested, 298);
    EXPECT_EQ(GetComponentFactoryTable()[1137], InstCreateFunc(create));
    EXPECT_EQ(GetCarriedTypeId(298), 15);
    EXPECT_EQ(GetCarriedTypeId(1137), 1137);
    // A null create function is accepted and empties the slot, so the lambda does not stay in the
    // table for later tests.
    EXPECT_TRUE(RegisterInstClass({298, 15, nullptr}));
    EXPECT_EQ(GetComponentFactoryTable()[298], nullptr);
    RegisterInstClass({1137, 0, nullptr});
    // Ids 1200 and 0 are refused even with a valid create function, and slot 0 stays null.
    EXPECT_FALSE(RegisterInstClass({1200, 0, create}));
    EXPECT_FALSE(RegisterInstClass({0, 0, create}));
    EXPECT_EQ(GetComponentFactoryTable()[0], nullptr);

    // A working class replaces its placeholder, whenever it registers.
    EXPECT_TRUE(RegisterInstClass({648, 0, create}));
    EXPECT_EQ(CreateInstByTypeId(648, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(lastRequested, 648);
    // Puts the placeholder class back, since PlaceholdersTakeTheirDescriptors expects id 648 to
    // create a CInstWebCam in whatever order the tests run.
    RegisterInstClass({648, 0, &CreateInstOf<CInstWebCam>});
}

TEST(ShortcutKeys, Pairs)
{
    struct Pair {
        int type;
        char key;
    };
    // Each pair is looked up in both directions, so no two of these types can share a key.
    for (Pair p : {Pair{1, 'M'}, Pair{11, 'F'}, Pair{17, 'Z'}, Pair{22, 'Q'}, Pair{29, 'D'},
                   Pair{88, 'S'}, Pair{138, 'I'}, Pair{139, 'O'}, Pair{154, 'C'}, Pair{236, 'A'},
                   Pair{401, 'T'}, Pair{402, 'R'}, Pair{406, 'B'}, Pair{1110, 'E'},
                   Pair{1191, 'G'}, Pair{1192, 'P'}}) {
        EXPECT_EQ(GetShortcutKeyForType(p.type), p.key);
        EXPECT_EQ(GetTypeForShortcutKey(p.key), p.type);
    }
    // A type without a key gives 0 and a key without a type gives -1. Case counts: 'A' belongs to
    // type 236, but 'a' finds nothing.
    EXPECT_EQ(GetShortcutKeyForType(2), 0);
    EXPECT_EQ(GetTypeForShortcutKey('a'), -1);
    EXPECT_EQ(GetTypeForShortcutKey('X'), -1);
    EXPECT_EQ(GetTypeForShortcutKey('L'), -1);
    EXPECT_EQ(GetTypeForShortcutKey(0x100 | 'E'), 1110);  // only the low 8 bits count
}

}  // namespace
