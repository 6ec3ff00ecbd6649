// The engine's component classes in the real catalogue and factory: created by type id
// as a stored schematic names them.
#include "catalogue/ComponentFactory.h"
#include "catalogue/InstClassTables.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/EngineClasses.h"
#include "engine/protocol/ITypeRecord.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

// Creates components by type id through the installed catalogue and factory and checks their
// class, type id and connectors. SetUp takes the process-wide lookup and factory out of their
// slots and keeps them, then installs the real ones and builds the synth; TearDown destroys the
// synth first and then puts both back. Tests go through Make, which creates a component in a
// module and also adds it to the contents, since ports and panels are looked up through the module
// afterwards.
class EngineClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterInstClassTables({GetEngineClasses()});
        // Setting null returns the hook that was in place, which is the value TearDown needs.
        m_lookup = SetTypeRecordLookup(nullptr);
        m_factory = SetInstFactory(nullptr);
        InstallComponentCatalogue();
        synth = std::make_unique<CSynth>();
    }
    void TearDown() override
    {
        // The synth and its components go while the hooks they were created under are still
        // installed.
        synth.reset();
        SetTypeRecordLookup(m_lookup);
        SetInstFactory(m_factory);
    }

    template <class T> T* Make(int typeId, CInstCustom* module)
    {
        CInst* component = CreateInstByTypeId(uint32_t(typeId), synth.get(), module, 4, 6);
        if (component)
            module->GetContents().AddComponent(component);
        // Null means either that nothing was created or that the class is not T. In the second
        // case the component has already been added to the module.
        return dynamic_cast<T*>(component);
    }

    ScopedEngineSettings settings;
    ScopedRunMode runMode{3}; // no glyphs
    std::unique_ptr<CSynth> synth;

private:
    TypeRecordLookup m_lookup = nullptr;
    InstCreateByIdFunc m_factory = nullptr;
};

TEST_F(EngineClassesTest, ModulesPortsAndPanelsComeFromTheirTypeIds)
{
    // All three ids yield a plain module that reports type id 1.
    for (int id : {1, 542, 543}) {
        auto* module = Make<CInstCustom>(id, synth->GetTopModule());
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->GetTypeId(), 1);
        EXPECT_EQ(module->GetInputCount(), 0);
    }
    auto* module = Make<CInstCustom>(1, synth->GetTopModule());
    for (const TypedBoundaryId& typed : kTypedModuleInputs) {
        auto* in = Make<CInstAllIn>(typed.typeId, module);
        ASSERT_NE(in, nullptr) << typed.typeId;
        // A typed id is not kept: the component reports the carried id, and the type survives in
        // the connector of the module's port.
        EXPECT_EQ(in->GetTypeId(), GetCarriedTypeId(typed.typeId));
        EXPECT_EQ(module->GetPortOfModuleInput(in)->GetType(), typed.connectorType);
    }
    for (const TypedBoundaryId& typed : kTypedModuleOutputs) {
        auto* out = Make<CInstAllOut>(typed.typeId, module);
        ASSERT_NE(out, nullptr) << typed.typeId;
        EXPECT_EQ(out->GetTypeId(), GetCarriedTypeId(typed.typeId));
        EXPECT_EQ(module->GetPortOfModuleOutput(out)->GetType(), typed.connectorType);
    }
    auto* generic = Make<CInstAllIn>(138, module);
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->GetOutputConnector(0)->GetType(), ctTemplate);
    EXPECT_TRUE(generic->IsTemplateOutput(0));

    auto* front = Make<CInstModuleGui>(1191, module);
    auto* properties = Make<CInstModuleGui>(1192, module);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(front->GetInputCount(), 3);
    EXPECT_EQ(properties->GetInputCount(), 2);
    // No call selects the panels; adding them to the module was enough, and the two kinds fill
    // separate slots.
    EXPECT_EQ(module->GetCurrentGui(), front);
    EXPECT_EQ(module->GetPropertiesGui(), properties);
    EXPECT_TRUE(properties->IsPropertiesGui());
}

} // namespace
